#pragma once
// The macro records of a run, shared by the main file and its includes.

#include "token.h"
#include "token_node.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mendle_core {

struct MacroRecord {
    std::string name;
    std::vector<std::string> parameters;
    NodeArena nodes;
    NodeList body;  // leaves and calls; blanks are not stored
    bool redefinitionReported = false;

    // Set when the record is stored: per node, the parameter it names or
    // -1; the body's nodes and its text.
    std::vector<int> parameterOf;
    std::size_t bodyNodes = 0;
    std::string bodyText;

    unsigned parameterCount() const { return static_cast<unsigned>(parameters.size()); }
    // Position of a parameter of that name, or -1.
    int parameterIndex(std::string_view name) const;

private:
    friend class MacroTable;
    // Whether the body holds only names of no macro, as of a generation of
    // the table.
    mutable std::uint64_t plainAt = 0;
    mutable bool plain = false;
};

class MacroTable {
public:
    enum class Finish {
        Stored,
        SelfReference,   // a body that is only the macro's own name: dropped
        Redefined,       // first redefinition: to be reported; the old one stays
        RedefinedAgain,  // later redefinitions: silent; the old one stays
    };

    // The finish step of a definition: an empty body becomes the leaf "1".
    Finish finish(MacroRecord record);

    // Most names are no macro: they are answered here, without a call.
    const MacroRecord *find(std::string_view name) const
    {
        if ((!name.empty() && slots_[slot(name)] == 0) || indexed_ == 0)
            return nullptr;
        return findIndexed(name);
    }
    bool isDefined(std::string_view name) const { return find(name) != nullptr; }
    // What a reference to a macro of no parameters becomes when its body
    // is leaves that name no macro now: its body's text, with nothing to
    // expand. Null for any other macro.
    const std::string *plainText(const MacroRecord &record) const;
    // -1 when no macro of that name is defined.
    int parameterCount(std::string_view name) const
    {
        const MacroRecord *record = find(name);
        return record ? static_cast<int>(record->parameterCount()) : -1;
    }
    void remove(std::string_view name);
    std::size_t size() const { return records_.size(); }

private:
    // Most names of a source are no macro: a count of the defined names per
    // slot of their length and end letters answers most of them without a
    // hash of the name.
    static std::size_t slot(std::string_view name)
    {
        return (name.size() * 131 + static_cast<unsigned char>(name.front()) * 7 +
                static_cast<unsigned char>(name.back())) &
            (kSlots - 1);
    }
    static constexpr std::size_t kSlots = 4096;
    std::vector<std::uint32_t> slots_ = std::vector<std::uint32_t>(kSlots);

    struct Hash {
        using is_transparent = void;
        // Names are short: FNV-1a, inline, beats a general hash on them.
        std::size_t operator()(std::string_view text) const
        {
            std::size_t h = 14695981039346656037ull;
            for (char c : text)
                h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
            return h;
        }
    };
    // One record per name: a redefinition never replaces the first.
    std::unordered_map<std::string, MacroRecord, Hash, std::equal_to<>> records_;

    // The records found by name: open addressing, at most half full, so a
    // lookup is a probe or two without a division.
    struct Entry {
        std::size_t hash = 0;
        const MacroRecord *record = nullptr;
    };
    const MacroRecord *findIndexed(std::string_view name) const;
    std::size_t entryOf(std::string_view name, std::size_t hash) const;
    void index(const MacroRecord *record);
    void unindex(std::size_t at);
    std::vector<Entry> entries_;
    std::size_t indexed_ = 0;
    // Grows with every change of the definitions.
    std::uint64_t generation_ = 1;
};

}  // namespace mendle_core
