#include "symbol_tables.h"

#include "text.h"

#include <algorithm>

namespace petrel {

void SymbolTables::Clear()
{
    symbols_.clear();
    labels_.clear();
}

const SymbolNode *SymbolTables::find(const Table &table, std::string_view name) const
{
    key_.assign(name);
    for (char &c : key_)
        c = toUpper(c);
    auto it = table.find(key_);
    return it == table.end() ? nullptr : &it->second;
}

void SymbolTables::InsertSymbol(std::string_view name, std::int32_t value, std::int32_t type)
{
    std::string key = upperCase(name);
    symbols_[key] = SymbolNode{key, value, type};
}

void SymbolTables::SetLabel(std::string_view name, std::int32_t value)
{
    std::string key = upperCase(name);
    auto [it, added] = labels_.try_emplace(key, SymbolNode{key, value, kPlainSymbol});
    if (!added)
        it->second.value = value;
}

std::vector<const SymbolNode *> SymbolTables::sorted(const Table &table)
{
    // Sorted on lower-case keys made once, not folded at every comparison.
    std::vector<std::pair<std::string, const SymbolNode *>> keyed;
    keyed.reserve(table.size());
    for (const auto &entry : table) {
        std::string key = entry.first;
        for (char &c : key)
            c = toLower(c);
        keyed.emplace_back(std::move(key), &entry.second);
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<const SymbolNode *> out;
    out.reserve(keyed.size());
    for (const auto &[key, node] : keyed)
        out.push_back(node);
    return out;
}

}  // namespace petrel
