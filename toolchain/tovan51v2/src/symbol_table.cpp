#include "symbol_table.h"

#include "value_types.h"

namespace tovan51v2 {

std::string SymbolTable::key(std::string_view name)
{
    std::string k(name);
    for (char &c : k)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return k;
}

std::uint32_t SymbolTable::Insert(const SymbolRecord &record)
{
    const auto [it, added] = index_.try_emplace(key(record.name), records_.size());
    if (added) {
        records_.push_back(record);
        return 0;
    }
    return records_[it->second] == record ? 0 : E_DEFINED;
}

void SymbolTable::Replace(const SymbolRecord &record)
{
    const auto [it, added] = index_.try_emplace(key(record.name), records_.size());
    if (added)
        records_.push_back(record);
    else
        records_[it->second] = record;
}

const SymbolRecord *SymbolTable::Lookup(std::string_view name) const
{
    const auto it = index_.find(key(name));
    return it == index_.end() ? nullptr : &records_[it->second];
}

void SymbolTable::MoveAll(SymbolTable &to, bool replace)
{
    for (const SymbolRecord &r : records_) {
        if (replace)
            to.Replace(r);
        else
            to.Insert(r);
    }
    Clear();
}

void SymbolTable::SetAllTypes(int type)
{
    for (SymbolRecord &r : records_)
        r.type = type;
}

void SymbolTable::NumberAll()
{
    int n = 0;
    for (SymbolRecord &r : records_)
        r.segment = n++;
}

bool SymbolTable::AllDefined(const SymbolTable &names) const
{
    for (const SymbolRecord &r : names.records_)
        if (!contains(r.name))
            return false;
    return true;
}

void SymbolTable::Clear()
{
    records_.clear();
    index_.clear();
}

}  // namespace tovan51v2
