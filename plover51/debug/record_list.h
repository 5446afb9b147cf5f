#pragma once
// A list of records as the archive holds it: a count, then each record
// behind its object tag (the class named the first time, its index later).

#include "platform/archive.h"

#include <memory>
#include <string>
#include <vector>

namespace plover51 {

template <class Record> using RecordList = std::vector<std::unique_ptr<Record>>;

template <class Record> void writeRecordList(platform::ArchiveWriter &archive, const RecordList<Record> &list)
{
    archive.writeCount(list.size());
    for (const auto &record : list) {
        archive.writeObjectTag(Record::ClassName, Record::Schema);
        record->Serialize(archive);
    }
}

// load(archive) reads one record after its tag. A list that names another
// class or schema, or holds an empty element, is refused.
template <class Record, class Load> RecordList<Record> readRecordList(platform::ArchiveReader &archive, Load load)
{
    constexpr std::size_t TagSize = 2;
    const std::size_t count = archive.readCount(TagSize + Record::MinArchiveSize);
    RecordList<Record> list;
    list.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t offset = archive.position();
        if (!archive.readObjectTag(Record::ClassName, Record::Schema))
            throw platform::ArchiveError(platform::ArchiveError::Kind::BadFormat,
                                         "an empty element in a list of " + std::string(Record::ClassName) +
                                             " records at offset " + std::to_string(offset));
        list.push_back(load(archive));
    }
    return list;
}

}  // namespace plover51
