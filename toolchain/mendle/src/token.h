#pragma once
// The tokens the scanner hands to the parser.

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
// joining rule keeps apart.
inline bool isWordChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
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
