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
    for (int pad = width - n; pad > 0; --pad)
        out += ' ';
    while (n > 0)
        out += digits[--n];
}

void appendHex(std::string &out, unsigned long value, int digits)
{
    char text[20];
    int n = 0;
    do {
        text[n++] = "0123456789ABCDEF"[value & 15];
        value >>= 4;
    } while (value != 0);
    for (int pad = digits - n; pad > 0; --pad)
        out += '0';
    while (n > 0)
        out += text[--n];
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
