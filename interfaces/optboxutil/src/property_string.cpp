/*
 * Offers the option-string access in two forms over the same line functions: on std::string texts
 * and on NUL-terminated caller buffers. The buffer forms check their pointers and sizes, then hand
 * over to the string forms or to setInBuffer, which edits a copy and writes it back only on
 * success. Nothing is kept between calls, so each one searches the text again.
 */
#include "interfaces/optboxutil/property_string.h"

#include "platform/paths.h"
#include "property_line.h"

#include <cstring>
#include <filesystem>
#include <system_error>

using namespace optboxutil;

namespace {

std::optional<std::string_view> valueOf(std::string_view text, std::string_view key, ValueType type)
{
    auto found = findPropertyLine(text, key);
    // Only the first line of the key is looked at: if its type differs, a later line of the same
    // key with the right type is not found.
    if (!found || found->parts.type != typeName(type))
        return std::nullopt;
    // The view points into text, so it must be used before text changes or goes away.
    return found->parts.value;
}

int getNumber(std::string_view text, std::string_view key, ValueType type, int *value)
{
    if (value == nullptr)
        return 0;
    // A failed lookup or an unreadable number leaves the caller's value as it was, so a default
    // set beforehand survives.
    auto written = valueOf(text, key, type);
    if (!written)
        return 0;
    auto number = type == ValueType::Hex ? readHex(*written) : readDecimal(*written);
    if (!number)
        return 0;
    *value = *number;
    return 1;
}

// A caller's text buffer: the text must end within it.
std::optional<std::string> bufferText(const char *text, std::size_t size)
{
    if (text == nullptr || size == 0)
        return std::nullopt;
    // strnlen stops at size, so a buffer without a NUL is refused instead of being read past its
    // end.
    std::size_t length = strnlen(text, size);
    if (length == size)
        return std::nullopt;
    return std::string(text, length);
}

int setInBuffer(char *text, std::size_t size, const char *key, ValueType type, std::string_view value)
{
    auto current = bufferText(text, size);
    if (!current || key == nullptr)
        return 0;
    // One byte is held back for the NUL: a 100-byte buffer takes at most 99 characters, and a
    // large one stops at MaxPropertyStringLength. size is not zero here, since bufferText has
    // refused that.
    std::size_t limit = std::min(size - 1, MaxPropertyStringLength);
    if (!setProperty(*current, key, type, value, limit))
        return 0;
    // The copy includes the NUL, which also ends a text that became shorter.
    std::memcpy(text, current->c_str(), current->size() + 1);
    return 1;
}

}  // namespace

int _GetIntProperty(std::string_view text, std::string_view key, int *value)
{
    return getNumber(text, key, ValueType::Int, value);
}

int _GetHexProperty(std::string_view text, std::string_view key, int *value)
{
    return getNumber(text, key, ValueType::Hex, value);
}

int _GetStrProperty(std::string_view text, std::string_view key, std::string *value)
{
    auto written = valueOf(text, key, ValueType::Str);
    // Only a missing line, a wrong type or a null target fails; an empty string value is a
    // success.
    if (!written || value == nullptr)
        return 0;
    *value = unquote(*written);
    return 1;
}

int _ModifyIntProperty(std::string &text, std::string_view key, int value)
{
    // The bool result becomes the 1 or 0 that callers expect.
    return setProperty(text, key, ValueType::Int, std::to_string(value), MaxPropertyStringLength);
}

int _ModifyHexProperty(std::string &text, std::string_view key, int value)
{
    return setProperty(text, key, ValueType::Hex, formatHex(value), MaxPropertyStringLength);
}

int _ModifyStrProperty(std::string &text, std::string_view key, std::string_view value)
{
    return setProperty(text, key, ValueType::Str, value, MaxPropertyStringLength);
}

int GetIntProperty(const char *text, const char *key, int *value)
{
    // The null checks must come first, because making a string_view from a null pointer is
    // undefined.
    return text != nullptr && key != nullptr && _GetIntProperty(text, key, value);
}

int GetHexProperty(const char *text, const char *key, int *value)
{
    return text != nullptr && key != nullptr && _GetHexProperty(text, key, value);
}

int GetStrProperty(const char *text, const char *key, char *value, std::size_t size)
{
    std::string found;
    if (text == nullptr || key == nullptr || value == nullptr || !_GetStrProperty(text, key, &found))
        return 0;
    // A value as long as the buffer is refused too, since its NUL would not fit; nothing is cut.
    if (found.size() >= size)
        return 0;
    std::memcpy(value, found.c_str(), found.size() + 1);
    return 1;
}

int ModifyIntProperty(char *text, std::size_t size, const char *key, int value)
{
    return setInBuffer(text, size, key, ValueType::Int, std::to_string(value));
}

int ModifyStrProperty(char *text, std::size_t size, const char *key, const char *value)
{
    // Checked here because setInBuffer takes the value as a string_view, which cannot be made from
    // null.
    return value != nullptr && setInBuffer(text, size, key, ValueType::Str, value);
}

int HexStrToInt(const char *text, int *value)
{
    if (text == nullptr || value == nullptr)
        return 0;
    auto number = readHex(text);
    if (!number)
        return 0;
    *value = *number;
    return 1;
}

int DirectoryExists(const char *path)
{
    if (path == nullptr || *path == '\0')
        return 0;
    // With an error code is_directory does not throw on a file system error but gives false, so an
    // unreachable folder counts as missing.
    std::error_code error;
    return std::filesystem::is_directory(platform::toSlashes(path), error);
}
