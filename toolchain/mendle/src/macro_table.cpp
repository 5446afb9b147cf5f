#include "macro_table.h"

namespace mendle_core {

int MacroRecord::parameterIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i] == name)
            return static_cast<int>(i);
    return -1;
}

MacroTable::Finish MacroTable::finish(MacroRecord record)
{
    if (record.body.empty())
        record.nodes.append(record.body, record.nodes.leaf("1"));
    const TokenNode &first = record.nodes[record.body.first];
    if (record.body.first == record.body.last && first.kind == TokenNode::Kind::Leaf && first.name == record.name)
        return Finish::SelfReference;
    // The body's names point into the source, which an include drops.
    record.nodes.ownTexts();
    std::string key = record.name;
    auto found = records_.find(key);
    if (found == records_.end()) {
        if (!key.empty())
            ++slots_[slot(key)];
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
    if (!name.empty() && slots_[slot(name)] == 0)
        return nullptr;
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
    if (found != records_.end()) {
        if (!name.empty())
            --slots_[slot(name)];
        records_.erase(found);
    }
}

}  // namespace mendle_core
