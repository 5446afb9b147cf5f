#include "symbol_tables.h"

#include "text.h"

#include <algorithm>

namespace petrel {

void SymbolTables::Clear()
{
    for (Table *table : {&symbols_, &labels_}) {
        table->nodes.clear();
        table->index.clear();
    }
}

std::uint64_t SymbolTables::fold(std::string_view name) const
{
    key_.resize(name.size());
    for (std::size_t i = 0; i < name.size(); ++i)
        key_[i] = toUpper(name[i]);
    return platform::hashName(key_);
}

SymbolNode *SymbolTables::find(const Table &table, std::uint64_t hash) const
{
    const long k = table.index.find(hash, [&](std::uint32_t i) { return table.nodes[i].name == key_; });
    return k < 0 ? nullptr : const_cast<SymbolNode *>(&table.nodes[static_cast<std::size_t>(k)]);
}

void SymbolTables::InsertSymbol(std::string_view name, std::int32_t value, std::int32_t type)
{
    const std::uint64_t hash = fold(name);
    if (SymbolNode *node = find(symbols_, hash)) {
        *node = SymbolNode{key_, value, type};
        return;
    }
    symbols_.index.add(hash, symbols_.nodes.size());
    symbols_.nodes.push_back(SymbolNode{key_, value, type});
}

void SymbolTables::SetLabel(std::string_view name, std::int32_t value)
{
    const std::uint64_t hash = fold(name);
    if (SymbolNode *node = find(labels_, hash)) {
        node->value = value;
        return;
    }
    labels_.index.add(hash, labels_.nodes.size());
    labels_.nodes.push_back(SymbolNode{key_, value, kPlainSymbol});
}

bool SymbolTables::AddLabel(std::string_view name, std::int32_t value)
{
    const std::uint64_t hash = fold(name);
    if (find(labels_, hash) != nullptr || find(symbols_, hash) != nullptr)
        return false;
    labels_.index.add(hash, labels_.nodes.size());
    labels_.nodes.push_back(SymbolNode{key_, value, kPlainSymbol});
    return true;
}

std::vector<const SymbolNode *> SymbolTables::sorted(const Table &table)
{
    // Sorted on lower-case keys made once, one after the other in one
    // string, not folded at every comparison.
    std::string keys;
    for (const SymbolNode &node : table.nodes)
        keys += node.name;
    for (char &c : keys)
        c = toLower(c);
    // The first eight bytes of a key, as a number, decide most comparisons.
    struct Keyed {
        std::uint64_t prefix;
        std::string_view key;
        const SymbolNode *node;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(table.nodes.size());
    std::size_t at = 0;
    for (const SymbolNode &node : table.nodes) {
        const std::string_view key = std::string_view(keys).substr(at, node.name.size());
        std::uint64_t prefix = 0;
        for (std::size_t i = 0; i < 8; ++i)
            prefix = (prefix << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
        keyed.push_back({prefix, key, &node});
        at += node.name.size();
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        return a.prefix != b.prefix ? a.prefix < b.prefix : a.key < b.key;
    });
    std::vector<const SymbolNode *> out;
    out.reserve(keyed.size());
    for (const Keyed &k : keyed)
        out.push_back(k.node);
    return out;
}

}  // namespace petrel
