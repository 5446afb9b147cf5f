#pragma once
// Object modules cut into their records, for the writer tests.

#include "toolchain/omf51/omf51.h"

#include <gtest/gtest.h>

#include <vector>

namespace tovan51v2::test {

struct ObjectRecord {
    std::uint8_t type = 0;
    omf51::Bytes bytes;  // the whole record
    omf51::Bytes body;   // without type, length and checksum
};

// Every record of the module; a record that runs past the end or whose
// bytes do not sum to 0 fails the test.
inline std::vector<ObjectRecord> objectRecords(const omf51::Bytes &module)
{
    std::vector<ObjectRecord> out;
    std::size_t pos = 0;
    while (pos < module.size()) {
        const auto record = omf51::recordAt(module, pos);
        if (!record) {
            ADD_FAILURE() << "damaged record at " << pos;
            break;
        }
        EXPECT_TRUE(omf51::checksumOk(module, *record)) << "record at " << pos;
        out.push_back({record->type,
                       omf51::Bytes(module.begin() + long(pos), module.begin() + long(pos + record->size())),
                       omf51::Bytes(record->body.begin(), record->body.end())});
        pos += record->size();
    }
    return out;
}

inline std::vector<std::uint8_t> recordTypes(const std::vector<ObjectRecord> &records)
{
    std::vector<std::uint8_t> types;
    for (const ObjectRecord &r : records)
        types.push_back(r.type);
    return types;
}

}  // namespace tovan51v2::test
