#pragma once
// Labels (name -> address) and EQU names (name -> text). Names are folded to
// lower case, so symbols are not case-sensitive; one name is either a label
// or an EQU name, never both.

#include "platform/name_index.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace tovan51 {

struct EquName {
    std::string text;
    // Evaluation state, owned by the expression evaluator: a name being
    // evaluated that is met again refers back to itself; the cached result
    // holds while no name has been defined since.
    bool evaluating = false;
    std::uint64_t cachedGeneration = 0;
    int cachedStatus = 0;
    std::uint32_t cachedValue = 0;
};

class SymbolTable {
public:
    // False when the name is empty or already defined (as either kind).
    bool defineLabel(std::string_view name, std::uint32_t address);
    bool defineEqu(std::string_view name, std::string_view text);

    const std::uint32_t *label(std::string_view name) const;
    EquName *equ(std::string_view name);

    // Room for the labels of a source of this many lines: room never used
    // is never touched, but the index is filled when made, so it starts
    // with labels on half the lines and grows once for a program of labels
    // only.
    void reserve(std::size_t lines)
    {
        labels_.reserve(lines);
        names_.reserve(lines * 8);
        labelIndex_.reserve(lines / 2);
    }

    // Grows with every definition, so cached EQU values can tell they are stale.
    std::uint64_t generation() const { return generation_; }

private:
    // The folded names one after the other; each entry knows where its own is.
    struct Name {
        std::uint32_t at = 0;
        std::uint32_t length = 0;
    };
    struct Label {
        Name name;
        std::uint32_t address = 0;
    };
    struct Equ {
        Name name;
        EquName value;
    };
    std::string_view nameText(Name name) const { return std::string_view(names_).substr(name.at, name.length); }
    Name store(std::string_view folded);
    long findLabel(std::string_view folded, std::uint64_t hash) const;
    long findEqu(std::string_view folded, std::uint64_t hash) const;
    const std::string &fold(std::string_view name) const;

    std::string names_;
    std::vector<Label> labels_;
    platform::NameIndex labelIndex_;
    std::deque<Equ> equs_;  // an EQU name's state is held by address while it is evaluated
    platform::NameIndex equIndex_;
    std::uint64_t generation_ = 1;
    mutable std::string folded_;
};

}  // namespace tovan51
