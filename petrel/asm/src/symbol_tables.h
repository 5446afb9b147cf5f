// The program's names from one run to the next: the symbols (EQU, SET,
// BIT, DS, DD) and the labels, each name stored upper case and found in
// any letter case.
#pragma once

#include "petrel/asm/assembler.h"
#include "platform/name_index.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace petrel {

class SymbolTables {
public:
    void Clear();

    const SymbolNode *FindSymbol(std::string_view name) const { return find(symbols_, name); }
    const SymbolNode *FindLabel(std::string_view name) const { return find(labels_, name); }
    void InsertSymbol(std::string_view name, std::int32_t value, std::int32_t type);
    // Inserts the label or gives an existing one the value.
    void SetLabel(std::string_view name, std::int32_t value);
    // Inserts a new label; false when the name is a label or a symbol already.
    bool AddLabel(std::string_view name, std::int32_t value);

    // In ascending order of name, without regard to case.
    std::vector<const SymbolNode *> SortedSymbols() const { return sorted(symbols_); }
    std::vector<const SymbolNode *> SortedLabels() const { return sorted(labels_); }

private:
    // The nodes in the order they came (a node stays where it is), found
    // through a flat index of their names.
    struct Table {
        std::deque<SymbolNode> nodes;
        platform::NameIndex index;
    };
    // The upper-case name in key_, and its hash.
    std::uint64_t fold(std::string_view name) const;
    SymbolNode *find(const Table &table, std::uint64_t hash) const;
    const SymbolNode *find(const Table &table, std::string_view name) const { return find(table, fold(name)); }
    static std::vector<const SymbolNode *> sorted(const Table &table);

    Table symbols_;
    Table labels_;
    mutable std::string key_;  // the upper-case name looked up
};

}  // namespace petrel
