#include "petrel/sim/value_format.h"

#include "petrel/sim/radix_code.h"

namespace petrel {

namespace {

void appendHex(std::string &text, std::uint32_t value, int digits)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        text += kDigits[(value >> shift) & 0xF];
}

void appendBits(std::string &text, std::uint32_t value, int digits)
{
    for (int bit = digits - 1; bit >= 0; --bit)
        text += (value >> bit) & 1 ? '1' : '0';
}

}  // namespace

int EffectiveRadix(int radix, int defaultRadix)
{
    const int code = radix == RadixDefault ? defaultRadix : radix;
    return code >= RadixHexadecimal && code <= RadixBinary ? code : RadixDecimal;
}

void AppendBinary(std::string &text, std::uint32_t value) { appendBits(text, value, value >= 0x100 ? 16 : 8); }

void FormatByteValue(std::string &text, std::uint32_t value, int radix, int defaultRadix)
{
    switch (EffectiveRadix(radix, defaultRadix)) {
    case RadixHexadecimal: appendHex(text, value & 0xFF, 2); break;
    case RadixAscii:
        if (value >= 0x20)
            text += static_cast<char>(value & 0xFF);
        else
            appendHex(text, value, 2);
        break;
    case RadixBinary: AppendBinary(text, value); break;
    default: text += std::to_string(value); break;
    }
}

void FormatWordValue(std::string &text, std::uint32_t value, int radix, int defaultRadix)
{
    value &= 0xFFFF;
    switch (EffectiveRadix(radix, defaultRadix)) {
    case RadixHexadecimal: appendHex(text, value, 4); break;
    case RadixAscii: break;
    case RadixBinary: appendBits(text, value, 16); break;
    default: text += std::to_string(value); break;
    }
}

void FormatDwordValue(std::string &text, std::uint32_t value, int radix, int defaultRadix)
{
    switch (EffectiveRadix(radix, defaultRadix)) {
    case RadixHexadecimal: appendHex(text, value, 8); break;
    case RadixAscii: break;
    case RadixBinary: appendBits(text, value, 32); break;
    default: text += std::to_string(value); break;
    }
}

// A pair has no one character and its 16 bits would not fit the row in
// binary: it shows decimal instead.
void FormatPairValue(std::string &text, std::uint32_t value, int radix, int defaultRadix)
{
    const int shown = EffectiveRadix(radix, defaultRadix);
    FormatWordValue(text, value, shown == RadixAscii || shown == RadixBinary ? RadixDecimal : shown, RadixDecimal);
}

}  // namespace petrel
