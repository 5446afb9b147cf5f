/*
 * Keeps labels and EQU names in two hash indexes over one string of folded names. Each definition
 * or lookup folds its name, hashes it and asks an index for the entry's number. A definition goes
 * through only if both indexes lack the name, and then advances generation_.
 */
#include "symbols.h"

#include "text.h"

namespace tovan51 {

// The result is the shared buffer folded_, overwritten by the next fold, so a key must be used or
// stored before another name is folded.
const std::string &SymbolTable::fold(std::string_view name) const
{
    assignLower(folded_, name);
    return folded_;
}

SymbolTable::Name SymbolTable::store(std::string_view folded)
{
    const Name name{static_cast<std::uint32_t>(names_.size()), static_cast<std::uint32_t>(folded.size())};
    names_ += folded;
    return name;
}

long SymbolTable::findLabel(std::string_view folded, std::uint64_t hash) const
{
    return labelIndex_.find(hash, [&](std::uint32_t k) { return nameText(labels_[k].name) == folded; });
}

long SymbolTable::findEqu(std::string_view folded, std::uint64_t hash) const
{
    return equIndex_.find(hash, [&](std::uint32_t k) { return nameText(equs_[k].name) == folded; });
}

bool SymbolTable::defineLabel(std::string_view name, std::uint32_t address)
{
    const std::string &key = fold(name);
    const std::uint64_t hash = platform::hashName(key);
    if (key.empty() || findLabel(key, hash) >= 0 || findEqu(key, hash) >= 0)
        return false;
    // The index gets the number the label is about to have, so this must come before the
    // push_back.
    labelIndex_.add(hash, labels_.size());
    labels_.push_back(Label{store(key), address});
    ++generation_;
    return true;
}

bool SymbolTable::defineEqu(std::string_view name, std::string_view text)
{
    const std::string &key = fold(name);
    const std::uint64_t hash = platform::hashName(key);
    if (key.empty() || findLabel(key, hash) >= 0 || findEqu(key, hash) >= 0)
        return false;
    equIndex_.add(hash, equs_.size());
    Equ equ;
    equ.name = store(key);
    equ.value.text = std::string(text);
    equs_.push_back(std::move(equ));
    ++generation_;
    return true;
}

// The pointer leads into a vector that may move as it grows, so it holds only until the next label
// is defined.
const std::uint32_t *SymbolTable::label(std::string_view name) const
{
    const std::string &key = fold(name);
    const long k = findLabel(key, platform::hashName(key));
    return k < 0 ? nullptr : &labels_[static_cast<std::size_t>(k)].address;
}

EquName *SymbolTable::equ(std::string_view name)
{
    const std::string &key = fold(name);
    const long k = findEqu(key, platform::hashName(key));
    return k < 0 ? nullptr : &equs_[static_cast<std::size_t>(k)].value;
}

}  // namespace tovan51
