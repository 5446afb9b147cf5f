/*
 * Cuts source lines into parts: it strips comments, takes leading tokens, splits operands at
 * commas and checks label names. The pieces are views into the caller's text, which must outlive
 * them.
 */
#include "line_syntax.h"

#include "text.h"

namespace tovan51 {

std::string_view stripComment(std::string_view line)
{
    std::size_t semicolon = line.find(';');
    if (semicolon != std::string_view::npos)
        line = line.substr(0, semicolon);
    return trim(line);
}

std::string_view leadingToken(std::string_view text, const CharSet &delimiters)
{
    std::size_t end = 0;
    // Without the cast, a character above 127 could give a negative index where char is signed.
    while (end < text.size() && !delimiters.in[static_cast<unsigned char>(text[end])])
        ++end;
    return text.substr(0, end);
}

SplitOperands splitOperands(std::string_view text)
{
    SplitOperands split;
    text = trim(text);
    if (text.empty())
        return split;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        std::string_view piece = trim(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
        // A fourth piece only sets the flag; the first three stay available.
        if (split.operands.count == 3) {
            split.tooMany = true;
            return split;
        }
        // Empty pieces count too, so "a,,b" gives three operands, the second empty.
        split.operands.text[static_cast<std::size_t>(split.operands.count++)] = piece;
        if (comma == std::string_view::npos)
            return split;
        start = comma + 1;
    }
}

bool isLegalLabel(std::string_view name)
{
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
        if (!ok)
            return false;
    }
    return true;
}

}  // namespace tovan51
