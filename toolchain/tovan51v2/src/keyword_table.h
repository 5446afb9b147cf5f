#pragma once
// The assembler's reserved words, sorted for a halving search that ignores
// letter case.

#include <array>
#include <string_view>

namespace tovan51v2 {

struct Keyword {
    std::string_view text;  // lower case
    int terminal;
};

inline constexpr std::size_t KeywordCount = 86;
extern const std::array<Keyword, KeywordCount> KeywordTable;

// The keyword's terminal, or T_NAME when the text is no keyword.
int LookupKeyword(std::string_view text);

}  // namespace tovan51v2
