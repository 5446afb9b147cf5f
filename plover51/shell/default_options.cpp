/*
 * Builds each option string in a local copy and hands it over at the end. Both public functions go
 * through resetOne and differ only in whether a string that already has text is replaced.
 */
#include "plover51/shell/default_options.h"

#include "interfaces/optboxutil/property_string.h"

namespace plover51 {

namespace {

void resetOne(std::string &target, int kind, const std::string &includeDirectory, const DefaultOptionSource &source)
{
    // Calling an empty std::function throws, so a missing source is treated like a kind without a
    // default.
    std::optional<std::string> text = source ? source(kind) : std::nullopt;
    if (!text)
        return;
    // A folder the option string cannot hold leaves the library's value.
    _ModifyStrProperty(*text, "AsmIncludeDirectory", includeDirectory);
    if (kind == COptionKind)
        _ModifyStrProperty(*text, "CIncludeDirectory", includeDirectory);
    // Assigned last, so the early return above leaves the caller's string unchanged.
    target = std::move(*text);
}

}  // namespace

void ResetDefaultOptionStrings(DefaultOptionStrings &strings, const std::string &includeDirectory,
                               const DefaultOptionSource &source)
{
    resetOne(strings.asmOptions, AsmOptionKind, includeDirectory, source);
    resetOne(strings.cOptions, COptionKind, includeDirectory, source);
}

void CompleteDefaultOptionStrings(DefaultOptionStrings &strings, const std::string &includeDirectory,
                                  const DefaultOptionSource &source)
{
    if (strings.asmOptions.empty())
        resetOne(strings.asmOptions, AsmOptionKind, includeDirectory, source);
    if (strings.cOptions.empty())
        resetOne(strings.cOptions, COptionKind, includeDirectory, source);
}

}  // namespace plover51
