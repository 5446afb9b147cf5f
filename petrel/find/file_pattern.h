// Which file names a Find in Files filter takes.
#pragma once

#include <string>
#include <string_view>

namespace petrel {

// The filter split at its first ".": the name and the extension pattern.
struct FilterPatterns {
    std::string name;
    std::string extension;
};
FilterPatterns SplitFilter(std::string_view filter);

// The walk through subdirectories: character by character without regard
// to case, "?" takes any character, "*" the rest; the pattern's end ends
// the comparison, so AB takes ABC and an empty pattern takes anything.
bool MatchesPatternPrefix(std::string_view name, std::string_view pattern);

// The name against both halves of the filter, the name split at its first ".".
bool MatchesFilter(std::string_view fileName, const FilterPatterns &patterns);

// The folder's own search: the whole name against the filter without
// regard to case, "*" for any run of characters and "?" for one; a filter
// that ends in ".*" also takes names without a dot.
bool MatchesWildcard(std::string_view fileName, std::string_view filter);

}  // namespace petrel
