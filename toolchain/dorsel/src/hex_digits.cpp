/*
 * Checks, converts and prints the hex digits of both lists, which test a text with isHexText
 * before relying on its digits.
 */
#include "hex_digits.h"

#include <algorithm>
#include <cctype>

namespace dorsel {

bool isHexText(std::string_view text)
{
    // An empty text passes, so callers that need digits test for emptiness themselves.
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
}

std::string upper(std::string_view text)
{
    std::string result(text);
    for (char &c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

std::uint32_t hexValue(std::string_view text)
{
    std::uint32_t value = 0;
    for (char c : text) {
        int digit = std::isdigit(static_cast<unsigned char>(c))
            ? c - '0'
            : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

std::string hexText(std::uint32_t value, int digits)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string text(static_cast<std::size_t>(digits), '0');
    // Digits are filled from the right: 0x1A2F in five digits gives "01A2F", and higher digits
    // that do not fit are dropped.
    for (int i = digits - 1; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = hex[value & 0xF];
        value >>= 4;
    }
    return text;
}

}  // namespace dorsel
