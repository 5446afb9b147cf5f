#pragma once
// A place in a source document: column and line, both counted from 0.

namespace petrel {

struct TextPosition {
    int column = 0;
    int line = 0;

    friend bool operator==(const TextPosition &, const TextPosition &) = default;
    // Text order: by line, then by column.
    friend bool operator<(const TextPosition &a, const TextPosition &b)
    {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    }
    friend bool operator>(const TextPosition &a, const TextPosition &b) { return b < a; }
    friend bool operator<=(const TextPosition &a, const TextPosition &b) { return !(b < a); }
    friend bool operator>=(const TextPosition &a, const TextPosition &b) { return !(a < b); }
};

}  // namespace petrel
