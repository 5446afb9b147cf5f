/*
 * Appends numbers to a string as decimal or upper-case hexadecimal text. Widths and digit counts
 * are minimums, so a longer number is written whole, except in AppendHexDigit and AppendHexByte,
 * which keep only the low bits.
 */
#include "text.h"

#include "petrel/asm/hex_digits.h"

#include <cstring>

namespace petrel {

// Both fill a small buffer from its end and append it at once: the listing
// writes a few numbers a line.
void appendDecimal(std::string &out, long long value, int width)
{
    char text[48];
    char *end = text + sizeof text;
    char *p = end;
    const bool negative = value < 0;
    // Negated as unsigned, because the lowest long long has no positive counterpart.
    unsigned long long v =
        negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    // Runs at least once, so that 0 gives a digit.
    do {
        *--p = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (negative)
        *--p = '-';
    // The sign counts towards the width: -42 in width 6 gets three blanks.
    if (width > end - p) {
        const std::size_t pad = static_cast<std::size_t>(width - (end - p));
        // Padding too wide for the buffer goes straight to out, ahead of the digits.
        if (pad > static_cast<std::size_t>(p - text)) {
            out.append(pad, ' ');
        } else {
            p -= pad;
            std::memset(p, ' ', pad);
        }
    }
    out.append(p, static_cast<std::size_t>(end - p));
}

void appendHex(std::string &out, unsigned long value, int digits)
{
    char text[48];
    char *end = text + sizeof text;
    char *p = end;
    do {
        *--p = "0123456789ABCDEF"[value & 15];
        value >>= 4;
    } while (value != 0);
    // With digits 4, 0x5 becomes "0005" and 0x12345 keeps all five digits.
    if (digits > end - p) {
        const std::size_t pad = static_cast<std::size_t>(digits - (end - p));
        if (pad > static_cast<std::size_t>(p - text)) {
            out.append(pad, '0');
        } else {
            p -= pad;
            std::memset(p, '0', pad);
        }
    }
    out.append(p, static_cast<std::size_t>(end - p));
}

void appendHexBytes(std::string &out, std::span<const std::uint8_t> bytes, bool spaced)
{
    const std::size_t start = out.size();
    const std::size_t width = spaced ? 3 : 2;
    // Sized once and then filled in place, so width must match what the loop writes: 3A and F0
    // spaced give " 3A F0".
    out.resize(start + width * bytes.size());
    char *p = out.data() + start;
    for (const std::uint8_t byte : bytes) {
        if (spaced)
            *p++ = ' ';
        *p++ = "0123456789ABCDEF"[byte >> 4];
        *p++ = "0123456789ABCDEF"[byte & 15];
    }
}

void AppendHexDigit(int value, std::string &buffer) { buffer += "0123456789ABCDEF"[value & 15]; }

// Only the low eight bits show: 0x1A3 gives "A3".
void AppendHexByte(int value, bool leadingBlank, std::string &buffer)
{
    if (leadingBlank)
        buffer += ' ';
    AppendHexDigit(value >> 4, buffer);
    AppendHexDigit(value, buffer);
}

}  // namespace petrel
