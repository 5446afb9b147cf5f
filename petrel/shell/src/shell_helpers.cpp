/*
 * Splits and joins paths and reads lines, fields and numbers out of text without copying it first.
 * The readers consume their input: ReadLine advances a position and TakeField shortens the
 * caller's view, so repeated calls walk through the text in order. The views they return point
 * into that text and must not outlive it.
 */
#include "petrel/shell/shell_helpers.h"

#include <climits>

namespace petrel {

namespace {

std::size_t lastSeparator(std::string_view path) { return path.find_last_of("/\\"); }

}  // namespace

std::string CutExtension(std::string_view path)
{
    const std::size_t separator = lastSeparator(path);
    const std::size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
    const std::size_t dot = path.rfind('.');
    // A dot in a folder name is no extension: "/a.b/c" stays whole. A name that starts with its
    // only dot is cut to nothing, so "/x/.cfg" gives "/x/".
    if (dot == std::string_view::npos || dot < nameStart)
        return std::string(path);
    return std::string(path.substr(0, dot));
}

std::string CutDirectory(std::string_view path)
{
    const std::size_t separator = lastSeparator(path);
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

std::string DirectoryOf(std::string_view path)
{
    const std::size_t separator = lastSeparator(path);
    if (separator == std::string_view::npos)
        return {};
    return std::string(path.substr(0, separator == 0 ? 1 : separator));
}

std::string JoinPath(std::string_view folder, std::string_view name)
{
    if (folder.empty())
        return std::string(name);
    std::string joined(folder);
    if (joined.back() != '/' && joined.back() != '\\')
        joined += '/';
    joined += name;
    return joined;
}

std::optional<std::string_view> ReadLine(std::string_view text, std::size_t &pos, std::size_t maxLength)
{
    // The limit must be above 0, or a read could return an empty line without moving pos.
    if (pos >= text.size())
        return std::nullopt;
    const std::size_t start = pos;
    std::size_t end = start;
    while (end < text.size() && end - start < maxLength && text[end] != '\r' && text[end] != '\n')
        ++end;
    pos = end;
    // A line cut at the length keeps its end for the next read only when
    // text follows; a line end right after the cut ends this line.
    if (pos < text.size() && text[pos] == '\r')
        ++pos;
    // Tested after the CR, so CR LF counts as one end; with a limit of 2, "ab" CR LF is one line
    // and leaves no empty line behind.
    if (pos < text.size() && text[pos] == '\n')
        ++pos;
    return text.substr(start, end - start);
}

std::string_view TakeField(std::string_view &text, char delimiter)
{
    const std::size_t at = text.find(delimiter);
    const std::string_view field = text.substr(0, at);
    // Once the text is used up, further calls give empty fields, which the number readers turn
    // into their fallback.
    text.remove_prefix(at == std::string_view::npos ? text.size() : at + 1);
    return field;
}

long long TakeDecimalField(std::string_view field, long long fallback)
{
    std::size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t'))
        ++i;
    if (i == field.size())
        return fallback;
    bool negative = false;
    if (field[i] == '-' || field[i] == '+')
        negative = field[i++] == '-';
    long long value = 0;
    // Eighteen digits fit in a long long, so neither the sum nor the negation can overflow.
    // Reading stops at the first other character: "12x" gives 12.
    for (int digits = 0; i < field.size() && field[i] >= '0' && field[i] <= '9' && digits < 18; ++i, ++digits)
        value = value * 10 + (field[i] - '0');
    return negative ? -value : value;
}

int TakeIntField(std::string_view &text, int fallback)
{
    return ClampToInt(TakeDecimalField(TakeField(text, ','), fallback));
}

int ClampToInt(long long value)
{
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace petrel
