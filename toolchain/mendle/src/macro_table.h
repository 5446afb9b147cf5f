#pragma once
// The macro records of a run, shared by the main file and its includes.

#include "token_node.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace mendle_core {

struct MacroRecord {
    String name;
    std::vector<String> parameters;
    NodeList body;  // leaves and calls; blanks are not stored
    bool redefinitionReported = false;

    unsigned parameterCount() const { return static_cast<unsigned>(parameters.size()); }
    unsigned bodyTokenCount() const { return static_cast<unsigned>(body.size()); }
    // Position of a parameter of that name, or -1.
    int parameterIndex(const String &name) const;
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

    const MacroRecord *find(std::string_view name) const;
    bool isDefined(std::string_view name) const { return find(name) != nullptr; }
    // -1 when no macro of that name is defined.
    int parameterCount(std::string_view name) const;
    void remove(std::string_view name);
    std::size_t size() const { return records_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    // One record per name: a redefinition never replaces the first.
    std::unordered_map<std::string, MacroRecord, Hash, std::equal_to<>> records_;
};

}  // namespace mendle_core
