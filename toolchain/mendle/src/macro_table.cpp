#include "macro_table.h"

namespace mendle_core {

int MacroRecord::parameterIndex(const String &name) const
{
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].Equals(name))
            return static_cast<int>(i);
    return -1;
}

MacroTable::Finish MacroTable::finish(MacroRecord record)
{
    if (record.body.empty())
        record.body.push_back(TokenNode::leaf("1"));
    if (record.body.size() == 1 && record.body.front().kind == TokenNode::Kind::Leaf &&
        record.body.front().name.Equals(record.name))
        return Finish::SelfReference;
    std::string key = record.name.CStr() ? record.name.CStr() : "";
    auto found = records_.find(key);
    if (found == records_.end()) {
        records_.emplace(std::move(key), std::move(record));
        return Finish::Stored;
    }
    if (found->second.redefinitionReported)
        return Finish::RedefinedAgain;
    found->second.redefinitionReported = true;
    return Finish::Redefined;
}

const MacroRecord *MacroTable::find(std::string_view name) const
{
    auto found = records_.find(name);
    return found == records_.end() ? nullptr : &found->second;
}

int MacroTable::parameterCount(std::string_view name) const
{
    const MacroRecord *record = find(name);
    return record ? static_cast<int>(record->parameterCount()) : -1;
}

void MacroTable::remove(std::string_view name)
{
    auto found = records_.find(name);
    if (found != records_.end())
        records_.erase(found);
}

}  // namespace mendle_core
