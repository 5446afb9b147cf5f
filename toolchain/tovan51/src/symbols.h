#pragma once
// Labels (name -> address) and EQU names (name -> text). Names are folded to
// lower case, so symbols are not case-sensitive; one name is either a label
// or an EQU name, never both.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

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

    // Grows with every definition, so cached EQU values can tell they are stale.
    std::uint64_t generation() const { return generation_; }

private:
    struct Hash {
        using is_transparent = void;
        // FNV-1a: names are short, and every line looks one up.
        std::size_t operator()(std::string_view s) const
        {
            std::uint64_t hash = 0xcbf29ce484222325ull;
            for (char c : s)
                hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
            return static_cast<std::size_t>(hash);
        }
    };
    bool exists(const std::string &folded) const;
    const std::string &fold(std::string_view name) const;

    std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> labels_;
    std::unordered_map<std::string, EquName, Hash, std::equal_to<>> equs_;
    std::uint64_t generation_ = 1;
    mutable std::string folded_;
};

}  // namespace tovan51
