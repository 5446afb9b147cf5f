/*
 * Writes numbers as text in a chosen display radix and does the reverse preparation for input,
 * turning what a user types into an assembler operand. A row's radix code goes through
 * EffectiveRadix first, so that the display functions and TypedRadix settle on the same radix.
 * TypedOperand takes that radix and adds the suffix, leading zero or quotes. No state is kept
 * here: the display functions only append to the caller's string, so several values can be built
 * up in one line.
 */
#include "petrel/sim/value_format.h"

#include "petrel/sim/radix_code.h"

namespace petrel {

namespace {

// Starts at the shift of the top digit, so leading zeros are kept and higher bits are dropped: 1FH
// in 4 digits gives 001F.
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

int TypedRadix(int radix, int defaultRadix, bool pair)
{
    // Resolves the default before the pair test, so a pair whose default radix is Binary is also
    // read in Decimal, matching what FormatPairValue shows.
    const int shown = EffectiveRadix(radix, defaultRadix);
    return pair && (shown == RadixAscii || shown == RadixBinary) ? RadixDecimal : shown;
}

std::string TypedOperand(std::string_view text, int typedRadix)
{
    const std::size_t first = text.find_first_not_of(" \t");
    const std::size_t last = text.find_last_not_of(" \t");
    // Blank input gives an empty operand, which EvaluateTyped takes as nothing entered.
    if (first == std::string_view::npos)
        return {};
    const std::string_view value = text.substr(first, last - first + 1);
    const auto only = [value](std::string_view digits) { return value.find_first_not_of(digits) == std::string_view::npos; };
    switch (typedRadix) {
    case RadixHexadecimal:
        // The leading 0 keeps a value such as c from being read as a symbol, since an assembler
        // number must start with a digit. Text with its own H suffix fails the test and passes
        // through unchanged.
        if (only("0123456789ABCDEFabcdef"))
            return "0" + std::string(value) + "H";
        break;
    case RadixBinary:
        if (only("01"))
            return std::string(value) + "B";
        break;
    case RadixAscii:
        // A single digit stays a number: 5 means 5, not its character code 35H.
        if (value.size() == 1 && (value[0] < '0' || value[0] > '9'))
            return "'" + std::string(value) + "'";
        break;
    default: break;
    }
    return std::string(value);
}

const char *TypedRadixNote(int typedRadix)
{
    switch (typedRadix) {
    case RadixHexadecimal: return "Hexadecimal: digits alone are read in hex (1F, c); other values as the assembler reads them.";
    case RadixBinary: return "Binary: 0s and 1s alone are read in binary; other values as the assembler reads them.";
    case RadixAscii: return "ASCII: one character stands for its code; other values as the assembler reads them.";
    default: return "Decimal, or as the assembler reads it: 0AH, 1010B, a symbol.";
    }
}

int EffectiveRadix(int radix, int defaultRadix)
{
    const int code = radix == RadixDefault ? defaultRadix : radix;
    // The range test needs the codes from RadixHexadecimal to RadixBinary to stay contiguous.
    // Whatever falls outside becomes Decimal.
    return code >= RadixHexadecimal && code <= RadixBinary ? code : RadixDecimal;
}

void AppendBinary(std::string &text, std::uint32_t value) { appendBits(text, value, value >= 0x100 ? 16 : 8); }

void FormatByteValue(std::string &text, std::uint32_t value, int radix, int defaultRadix)
{
    switch (EffectiveRadix(radix, defaultRadix)) {
    case RadixHexadecimal: appendHex(text, value & 0xFF, 2); break;
    case RadixAscii:
        // Codes below 20H are control characters with no glyph, so 0AH is written as 0A.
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
    // Masked before the switch so that decimal shows the same 16 bits as the other radixes: 12345H
    // counts as 2345H.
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
    // The radix passed on is already resolved, so the last argument has no effect.
    FormatWordValue(text, value, shown == RadixAscii || shown == RadixBinary ? RadixDecimal : shown, RadixDecimal);
}

}  // namespace petrel
