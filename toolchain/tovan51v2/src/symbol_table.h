#pragma once
// The assembler's symbol tables: maps from the lower-cased name to a record,
// enumerated in the order the names were first inserted, so that external
// numbers, object records and reports come out the same on every run.

#include "platform/large_blocks.h"
#include "platform/name_index.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tovan51v2 {

struct SymbolRecord {
    std::string name;  // as written in the defining statement
    int value = 0;
    int type = 0;     // value type flags
    int segment = 0;  // 0 absolute, a 1-based segment index, or the external number

    bool operator==(const SymbolRecord &) const = default;
};

using SymbolList = std::vector<SymbolRecord, platform::LargeBlockAllocator<SymbolRecord>>;

class SymbolTable {
public:
    // Stores the record under its lower-cased name. 0 when stored or when an
    // equal record is there already; E_DEFINED when a different one is.
    std::uint32_t Insert(const SymbolRecord &record);
    // Replaces the record of the same name, or appends it when absent.
    void Replace(const SymbolRecord &record);

    const SymbolRecord *Lookup(std::string_view name) const;
    bool contains(std::string_view name) const { return Lookup(name) != nullptr; }

    // Inserts every record of this table into the other (replacing records
    // of the same name when asked), then empties this one.
    void MoveAll(SymbolTable &to, bool replace);
    void SetAllTypes(int type);
    // Numbers the records 0, 1, 2, ... in enumeration order (their segment
    // field), from the record at from on: records are only ever appended, so
    // those before keep the numbers they have.
    void NumberAll(std::size_t from = 0);
    // Every name of the list is present here.
    bool AllDefined(const SymbolTable &names) const;
    void Clear();
    // Room for this many records without moving them. The index grows as
    // names come: slots for names that never come would be cache misses.
    void Reserve(std::size_t records) { records_.reserve(records); }

    bool empty() const { return records_.empty(); }
    std::size_t size() const { return records_.size(); }
    // Enumeration order.
    const SymbolList &records() const { return records_; }

private:
    // Names are found without regard to case: the index hashes the folded
    // name and compares folded, without making a key of it.
    static std::uint64_t foldedHash(std::string_view name);
    long find(std::string_view name) const;

    SymbolList records_;
    platform::NameIndex index_;
};

}  // namespace tovan51v2
