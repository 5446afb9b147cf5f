#pragma once
// Taking a source line apart: comment, tokens, operand texts.

#include "encoder.h"

#include <array>
#include <string_view>

namespace tovan51 {

// The line cut at its first ';' with blanks, tabs and line ends trimmed.
std::string_view stripComment(std::string_view line);

// A set of characters, looked up by a table.
struct CharSet {
    constexpr explicit CharSet(std::string_view chars)
    {
        for (char c : chars)
            in[static_cast<unsigned char>(c)] = true;
    }
    std::array<bool, 256> in{};
};

// The leading token of text, up to the first of the delimiters (or the end).
std::string_view leadingToken(std::string_view text, const CharSet &delimiters);

inline constexpr CharSet kFirstTokenEnds{" \t,:;"};
inline constexpr CharSet kNextTokenEnds{" \t,;"};

struct SplitOperands {
    Operands operands;
    // A fourth piece: the line has too many operands.
    bool tooMany = false;
};

// The text after a mnemonic or control cut at commas, each piece trimmed;
// an empty text has no operands.
SplitOperands splitOperands(std::string_view text);

// A label begins with a letter, '_' or '.' and holds only letters, digits,
// '_' and '.'.
bool isLegalLabel(std::string_view name);

}  // namespace tovan51
