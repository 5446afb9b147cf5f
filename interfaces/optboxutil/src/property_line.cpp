/*
 * Reads and edits an option string as plain text, without building a table of keys. A lookup walks
 * the lines, splits each into key, type and value, and returns views into the caller's text
 * together with the line's position. setProperty uses that position to replace the line, or
 * appends a freshly formatted one, working on a copy until all checks have passed. The number
 * readers serve both the lookups and the test whether a line already holds a value.
 */
#include "property_line.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <strings.h>

namespace optboxutil {

namespace {

// A five-character key gets 16 blanks, so its type starts after column 21; a key of 21 or more
// characters gets one blank.
constexpr std::size_t KeyColumns = 21;
constexpr std::size_t NumberColumns = 7;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The next blank-separated word of text, which loses it.
std::string_view takeWord(std::string_view &text)
{
    // Trimming first means that runs of blanks never give an empty word; an empty result means
    // nothing was left.
    text = trim(text);
    std::size_t end = 0;
    while (end < text.size() && !isBlank(text[end]))
        ++end;
    std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because the views need not end in NUL and strncasecmp must not
    // read past either.
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// The line end the text already uses, for lines it gains.
std::string_view lineEndOf(std::string_view text)
{
    std::size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos || text[at] == '\n')
        return "\n";
    // The first line end decides for the whole text: a CR counts as CR LF only when LF follows
    // directly. Text without a line end gets LF.
    return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
}

// A blank would move part of the key into the type when read back, a line end would split the
// line, and a NUL would cut the text short in a caller's buffer.
bool validKey(std::string_view key)
{
    if (key.empty())
        return false;
    for (char c : key)
        if (isBlank(c) || isLineEnd(c) || c == '"' || c == '\0')
            return false;
    return true;
}

// The value as its type reads it, to tell whether a line already holds it.
std::optional<std::string> canonical(ValueType type, std::string_view value)
{
    // Numbers are compared by value, so 0x0A and 0xA count as the same and the written form
    // survives. An unreadable number gives nothing, which never equals a readable one.
    switch (type) {
    case ValueType::Int:
        if (auto v = readDecimal(value))
            return std::to_string(*v);
        return std::nullopt;
    case ValueType::Hex:
        if (auto v = readHex(value))
            return std::to_string(*v);
        return std::nullopt;
    case ValueType::Str: return std::string(unquote(value));
    }
    return std::nullopt;
}

}  // namespace

std::string_view typeName(ValueType type)
{
    switch (type) {
    case ValueType::Int: return "int";
    case ValueType::Hex: return "hex";
    case ValueType::Str: return "str";
    }
    return "";
}

PropertyLine splitPropertyLine(std::string_view line)
{
    PropertyLine parts;
    parts.key = takeWord(line);
    parts.type = takeWord(line);
    parts.value = trim(line);
    return parts;
}

std::optional<FoundLine> findPropertyLine(std::string_view text, std::string_view key)
{
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = begin;
        while (end < text.size() && !isLineEnd(text[end]))
            ++end;
        // An empty line gives an empty key, which matches only an empty search key.
        PropertyLine parts = splitPropertyLine(text.substr(begin, end - begin));
        if (equalIgnoringCase(parts.key, key))
            return FoundLine{begin, end, parts};
        // CR LF is stepped over as one end. The returned end still points at the CR, so replacing
        // the line leaves both characters in place.
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n')
            ++end;
        begin = end + 1;
    }
    return std::nullopt;
}

std::string formatPropertyLine(std::string_view key, ValueType type, std::string_view value)
{
    std::string line(key);
    line.append(key.size() < KeyColumns ? KeyColumns - key.size() : 1, ' ');
    line += typeName(type);
    if (type == ValueType::Str) {
        line += " \"";
        line += value;
        line += '"';
    } else {
        // The value 25 gets five blanks before it. From six characters on there is one blank, so
        // longer numbers run past the column instead of touching the type.
        line.append(value.size() < NumberColumns ? NumberColumns - value.size() : 1, ' ');
        line += value;
    }
    return line;
}

std::optional<int> readDecimal(std::string_view text)
{
    text = trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        // The bound lets 2147483648 through because a minus sign may still make it the smallest
        // int; without the sign the range check below refuses it. Stopping here also keeps long
        // digit strings from overflowing the 64-bit value.
        if (value > std::int64_t{1} << 31)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX || value < INT32_MIN)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<int> readHex(std::string_view text)
{
    text = trim(text);
    // The prefix is optional, so 10 reads as 16. A bare 0x leaves no digits and is refused.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        int digit = c <= '9' ? c - '0' : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        value = value * 16 + static_cast<unsigned>(digit);
        // Checked after each digit, so the 64-bit value cannot overflow; leading zeros do no harm,
        // however many.
        if (value > UINT32_MAX)
            return std::nullopt;
    }
    // The 32 bits are kept as they are: 0xFFFFFFFF becomes -1, which formatHex writes back the
    // same way.
    return static_cast<int>(static_cast<std::uint32_t>(value));
}

std::string_view unquote(std::string_view value)
{
    if (value.empty() || value.front() != '"')
        return value;
    value.remove_prefix(1);
    // The last quote closes the value, so quotes inside it are kept and text after it is dropped.
    // Without a closing quote the rest of the line is the value.
    std::size_t close = value.rfind('"');
    return close == std::string_view::npos ? value : value.substr(0, close);
}

std::string formatHex(int value)
{
    // The format below would write zero as 0x0.
    if (value == 0)
        return "0";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%X", static_cast<unsigned>(value));
    return buffer;
}

bool setProperty(std::string &text, std::string_view key, ValueType type, std::string_view value, std::size_t maxLength)
{
    if (!validKey(key))
        return false;
    // A quote or line break in the value would change how the line, or the lines after it, are
    // read back.
    if (type == ValueType::Str && value.find_first_of("\"\r\n") != std::string_view::npos)
        return false;
    std::string line = formatPropertyLine(key, type, value);
    std::string result = text;
    if (auto found = findPropertyLine(text, key)) {
        // A line of another type is rewritten even if its value looks equal. An unchanged line
        // succeeds before the length check, so it does so even in a text already over maxLength.
        if (found->parts.type == typeName(type) && canonical(type, found->parts.value) == canonical(type, value))
            return true;
        result.replace(found->begin, found->end - found->begin, line);
    } else {
        std::string_view end = lineEndOf(text);
        // An unfinished last line is closed first, or the new key would become part of its value.
        // An empty text gets no leading line end.
        if (!result.empty() && !isLineEnd(result.back()))
            result += end;
        result += line;
        result += end;
    }
    // Measured on the copy with line ends included, so a refusal leaves text untouched.
    if (result.size() > maxLength)
        return false;
    text = std::move(result);
    return true;
}

}  // namespace optboxutil
