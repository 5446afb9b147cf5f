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
    // In the order of the lower-case names: the first eight characters, as
    // a number made once, decide nearly every comparison; the rest is
    // folded only for names that share them.
    struct Keyed {
        std::uint64_t prefix;
        const SymbolNode *node;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(table.nodes.size());
    for (const SymbolNode &node : table.nodes) {
        std::uint64_t prefix = 0;
        for (std::size_t i = 0; i < 8; ++i)
            prefix = (prefix << 8) | (i < node.name.size() ? static_cast<unsigned char>(toLower(node.name[i])) : 0u);
        keyed.push_back({prefix, &node});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const std::string &x = a.node->name;
        const std::string &y = b.node->name;
        for (std::size_t i = 8; i < x.size() && i < y.size(); ++i) {
            const auto cx = static_cast<unsigned char>(toLower(x[i]));
            const auto cy = static_cast<unsigned char>(toLower(y[i]));
            if (cx != cy)
                return cx < cy;
        }
        return x.size() < y.size();
    });
    std::vector<const SymbolNode *> out;
    out.reserve(keyed.size());
    for (const Keyed &k : keyed)
        out.push_back(k.node);
    return out;
}

}  // namespace petrel
