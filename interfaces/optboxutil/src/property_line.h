#pragma once
// The lines of an option string: finding a key's line, reading its parts,
// laying out a new one. Pure functions over text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace optboxutil {

enum class ValueType { Int, Hex, Str };

std::string_view typeName(ValueType type);

// A line split into key, type and value (the rest, trimmed).
struct PropertyLine {
    std::string_view key;
    std::string_view type;
    std::string_view value;
};

PropertyLine splitPropertyLine(std::string_view line);

// The first line whose key is the given one, compared without regard to
// case: [begin, end) is the line without its line end.
struct FoundLine {
    std::size_t begin = 0;
    std::size_t end = 0;
    PropertyLine parts;
};

std::optional<FoundLine> findPropertyLine(std::string_view text, std::string_view key);

// The key padded to 21 columns, the type, and the value right-aligned in 7
// columns (int, hex) or after one blank in quotes (str). A blank always
// separates the three parts.
std::string formatPropertyLine(std::string_view key, ValueType type, std::string_view value);

// Value readers; nothing when the text is not a value of the type.
std::optional<int> readDecimal(std::string_view text);
std::optional<int> readHex(std::string_view text);
// The text between the quotes; without an opening quote, the text itself.
std::string_view unquote(std::string_view value);

std::string formatHex(int value);

// Replaces the key's line by one with the value (written in the type's form,
// unquoted for str), or adds the line at the end, with the text's own line
// ends. A line already holding the value (as its type reads) stays as it is.
// False, text unchanged, for a bad key or value, or a result longer than
// maxLength.
bool setProperty(std::string &text, std::string_view key, ValueType type, std::string_view value,
                 std::size_t maxLength);

}  // namespace optboxutil
