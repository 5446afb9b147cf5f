/*
 * Trims, compares and lowercases text by ASCII rules alone, so the result does not depend on the
 * locale.
 */
#pragma once
// Small text helpers of the assembler's line parser.

#include <string>
#include <string_view>

namespace tovan51 {

inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

inline char toLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The result is a view into the caller's buffer and must not outlive it; text of blanks alone
// gives an empty view.
inline std::string_view trim(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

inline bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (toLowerAscii(a[i]) != toLowerAscii(b[i]))
            return false;
    }
    return true;
}

// Overwrites out in place; text must not view out itself, because the resize can move its buffer.
inline void assignLower(std::string &out, std::string_view text)
{
    out.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = toLowerAscii(text[i]);
}

}  // namespace tovan51
