#pragma once
// The tokens the scanner hands to the parser.

#include <array>
#include <cstddef>
#include <string_view>

namespace mendle_core {

enum class TokenKind {
    EndOfFile,
    Fatal,  // the scan ended the run; the scanner holds the code
    Newline,
    EndOfDefinition,
    Comment,
    CommentEndOfDefinition,
    Include,
    DefineWithParameters,
    Define,
    DefineEmpty,
    Undefine,
    Ifdef,
    Ifndef,
    Elseif,
    Else,
    Endif,
    Name,
    Char,
    Blank,
    OpenCall,   // '(' opening a macro call
    CloseCall,  // ')' closing one
    Comma,      // ',' inside a macro call
};

// Letters, digits and '_': the characters of names, and of the texts the
// joining rule keeps apart. Looked up in a table: the scanner asks of
// nearly every character.
inline constexpr auto kWordChars = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    return table;
}();

inline bool isWordChar(char c) { return kWordChars[static_cast<unsigned char>(c)]; }

// Names are short: compared in place rather than by a call.
inline bool sameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

struct Token {
    TokenKind kind = TokenKind::EndOfFile;
    std::string_view text;   // a view into the scanned file's text
    int line = 0;            // line the token begins on
    bool isMacro = false;    // names: defined when scanned
    bool opensCall = false;  // names: a following '(' opens a call
    int count = 1;           // the plain tokens a run of text stands for
};

}  // namespace mendle_core
