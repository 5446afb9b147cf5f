/*
 * Keeps records in a vector in insertion order and finds them through a hash index of positions.
 * Inserting, replacing and looking up all go through find, which folds case while hashing and
 * comparing. An index entry is a position in the vector, so records are overwritten in place or
 * appended, and both containers are emptied together.
 */
#include "symbol_table.h"

#include "value_types.h"

namespace tovan51v2 {

namespace {

char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::uint64_t SymbolTable::foldedHash(std::string_view name)
{
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(folded(c))) * 1099511628211ull;
    return h;
}

long SymbolTable::find(std::string_view name) const
{
    // Different names can share a hash, so the callback compares the stored name at each candidate
    // position.
    return index_.find(foldedHash(name), [&](std::uint32_t k) {
        const std::string &other = records_[k].name;
        if (other.size() != name.size())
            return false;
        for (std::size_t i = 0; i < name.size(); ++i)
            if (folded(other[i]) != folded(name[i]))
                return false;
        return true;
    });
}

// The second pass defines every name again: finding it needs no key.
std::uint32_t SymbolTable::Insert(const SymbolRecord &record)
{
    // Equality covers the spelling, value, type and segment, so repeating the same definition
    // succeeds.
    if (const long k = find(record.name); k >= 0)
        return records_[static_cast<std::size_t>(k)] == record ? 0 : E_DEFINED;
    // The size before the push is the new record's position, so the index entry must be added
    // first.
    index_.add(foldedHash(record.name), records_.size());
    records_.push_back(record);
    return 0;
}

void SymbolTable::Replace(const SymbolRecord &record)
{
    if (const long k = find(record.name); k >= 0) {
        records_[static_cast<std::size_t>(k)] = record;
        return;
    }
    index_.add(foldedHash(record.name), records_.size());
    records_.push_back(record);
}

// The pointer stays good only until an append moves the vector or the table is cleared.
const SymbolRecord *SymbolTable::Lookup(std::string_view name) const
{
    const long k = find(name);
    return k < 0 ? nullptr : &records_[static_cast<std::size_t>(k)];
}

// Without replace, a name already in the target keeps its record there. The target must be another
// table, as this one ends up empty.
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

void SymbolTable::NumberAll(std::size_t from)
{
    // With five records and from = 3, only the last two change, to 3 and 4.
    for (std::size_t n = from; n < records_.size(); ++n)
        records_[n].segment = static_cast<int>(n);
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
