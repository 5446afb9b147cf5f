// The program's names from one run to the next: the symbols (EQU, SET,
// BIT, DS, DD) and the labels, each name stored upper case and found in
// any letter case.
#pragma once

#include "petrel/asm/assembler.h"

#include <string>
#include <string_view>
#include <unordered_map>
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

    // In ascending order of name, without regard to case.
    std::vector<const SymbolNode *> SortedSymbols() const { return sorted(symbols_); }
    std::vector<const SymbolNode *> SortedLabels() const { return sorted(labels_); }

private:
    using Table = std::unordered_map<std::string, SymbolNode>;
    const SymbolNode *find(const Table &table, std::string_view name) const;
    static std::vector<const SymbolNode *> sorted(const Table &table);

    Table symbols_;
    Table labels_;
    mutable std::string key_;  // the upper-case name looked up
};

}  // namespace petrel
