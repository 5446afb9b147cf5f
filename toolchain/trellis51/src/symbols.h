#pragma once
// Symbol resolution: duplicate publics, externals that pull library modules
// into the link, and the address of a public once segments are placed.

#include "module.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace trellis {

// Every public of every module read, by name without regard to case, in
// module and definition order.
class PublicIndex {
public:
    struct Entry {
        std::size_t module;
        std::size_t index;  // into the module's publics
    };

    explicit PublicIndex(const Modules &modules);

    // Entries of that name, in order; empty when there are none.
    const std::vector<Entry> &find(const std::string &name) const;

private:
    std::unordered_map<std::string, std::vector<Entry>> byName_;
};

// Reports each public of a module that a later module defines again, for
// the first module that has such a public; false when one was found.
bool checkDuplicatePublics(const Modules &modules, const PublicIndex &publics, Errors &errors);

// Links, module by module, what the externals of the linked modules need,
// until a full pass links nothing new. Reports every external no module
// exports, for the first module that has one; false when one was found.
bool resolveExternals(Modules &modules, const PublicIndex &publics, Errors &errors);

// The public's byte address in the placed link: the first public of that
// name in a linked module whose segment exists (offset plus the segment's
// base); nothing when there is none.
std::optional<std::uint32_t> publicAddress(const Modules &modules, const PublicIndex &publics, const std::string &name);

}  // namespace trellis
