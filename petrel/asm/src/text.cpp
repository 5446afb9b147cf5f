#include "text.h"

#include "petrel/asm/hex_digits.h"

namespace petrel {

void appendDecimal(std::string &out, long long value, int width)
{
    char digits[24];
    int n = 0;
    const bool negative = value < 0;
    unsigned long long v =
        negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (negative)
        digits[n++] = '-';
    if (width > n)
        out.append(static_cast<std::size_t>(width - n), ' ');
    char text[24];
    for (int k = 0; k < n; ++k)
        text[k] = digits[n - 1 - k];
    out.append(text, static_cast<std::size_t>(n));
}

void appendHex(std::string &out, unsigned long value, int digits)
{
    char text[20];
    int n = 0;
    do {
        text[n++] = "0123456789ABCDEF"[value & 15];
        value >>= 4;
    } while (value != 0);
    if (digits > n)
        out.append(static_cast<std::size_t>(digits - n), '0');
    char ordered[20];
    for (int k = 0; k < n; ++k)
        ordered[k] = text[n - 1 - k];
    out.append(ordered, static_cast<std::size_t>(n));
}

void AppendHexDigit(int value, std::string &buffer) { buffer += "0123456789ABCDEF"[value & 15]; }

void AppendHexByte(int value, bool leadingBlank, std::string &buffer)
{
    if (leadingBlank)
        buffer += ' ';
    AppendHexDigit(value >> 4, buffer);
    AppendHexDigit(value, buffer);
}

}  // namespace petrel
