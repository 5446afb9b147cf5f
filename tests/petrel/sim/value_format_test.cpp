// The radix formatters of the simulator views and watches.
#include "petrel/sim/radix_code.h"
#include "petrel/sim/value_format.h"

#include <gtest/gtest.h>

namespace petrel {
namespace {

using Formatter = void (*)(std::string &, std::uint32_t, int, int);

// The formatters share one signature, so a function pointer lets a single table and loop cover all
// four.
struct FormatCase {
    const char *name;
    Formatter format;
    std::uint32_t value;
    int radix;
    int defaultRadix;
    const char *expected;
};

// A formatter appends to the text it is given; the "x=" put in front would be lost if one assigned
// instead.
TEST(PetrelValueFormat, EveryRadixOfBytesWordsDoubleWordsAndPairs)
{
    // Decimal is the fallback for an unknown radix code and for a default that is itself
    // RadixDefault. Ascii shows a byte from 20H up as its character, but 1FH in hexadecimal; words
    // and double words give no text in Ascii. A word is cut to 16 bits first, so 12345H becomes
    // 2345H, which is 9029. Pairs know only hexadecimal and decimal.
    const FormatCase cases[] = {
        {"byte decimal", FormatByteValue, 0xFF, RadixDecimal, RadixHexadecimal, "255"},
        {"byte default decimal", FormatByteValue, 7, RadixDefault, RadixDecimal, "7"},
        {"byte default of default", FormatByteValue, 200, RadixDefault, RadixDefault, "200"},
        {"byte default hex", FormatByteValue, 0xAB, RadixDefault, RadixHexadecimal, "AB"},
        {"byte hex", FormatByteValue, 0x0C, RadixHexadecimal, RadixDecimal, "0C"},
        {"byte hex keeps the low byte", FormatByteValue, 0x1234, RadixHexadecimal, RadixDecimal, "34"},
        {"byte ascii letter", FormatByteValue, 0x41, RadixAscii, RadixDecimal, "A"},
        {"byte ascii blank", FormatByteValue, 0x20, RadixAscii, RadixDecimal, " "},
        {"byte ascii control", FormatByteValue, 0x1F, RadixAscii, RadixDecimal, "1F"},
        {"byte ascii as default", FormatByteValue, 0x7A, RadixDefault, RadixAscii, "z"},
        {"byte binary", FormatByteValue, 0x05, RadixBinary, RadixDecimal, "00000101"},
        {"byte binary of 16 bits", FormatByteValue, 0x1234, RadixBinary, RadixDecimal, "0001001000110100"},
        {"byte unknown code", FormatByteValue, 9, 7, RadixDecimal, "9"},
        {"word decimal", FormatWordValue, 0x12345, RadixDecimal, RadixDecimal, "9029"},
        {"word hex", FormatWordValue, 0xBEEF, RadixHexadecimal, RadixDecimal, "BEEF"},
        {"word hex pads", FormatWordValue, 0x2A, RadixDefault, RadixHexadecimal, "002A"},
        {"word binary", FormatWordValue, 0x8001, RadixBinary, RadixDecimal, "1000000000000001"},
        {"word ascii", FormatWordValue, 0x4142, RadixAscii, RadixDecimal, ""},
        {"dword decimal", FormatDwordValue, 0xFFFFFFFF, RadixDecimal, RadixDecimal, "4294967295"},
        {"dword hex", FormatDwordValue, 0x00C0FFEE, RadixHexadecimal, RadixDecimal, "00C0FFEE"},
        {"dword binary", FormatDwordValue, 0x80000001, RadixBinary, RadixDecimal, "10000000000000000000000000000001"},
        {"dword ascii", FormatDwordValue, 0x41424344, RadixDefault, RadixAscii, ""},
        {"pair hex", FormatPairValue, 0x1234, RadixHexadecimal, RadixDecimal, "1234"},
        {"pair decimal", FormatPairValue, 0x1234, RadixDecimal, RadixHexadecimal, "4660"},
        {"pair binary shows decimal", FormatPairValue, 0x0100, RadixBinary, RadixDecimal, "256"},
        {"pair ascii shows decimal", FormatPairValue, 0x0041, RadixAscii, RadixDecimal, "65"},
        {"pair default binary", FormatPairValue, 0x00FF, RadixDefault, RadixBinary, "255"},
        {"pair default ascii", FormatPairValue, 0x00FF, RadixDefault, RadixAscii, "255"},
        {"pair default hex", FormatPairValue, 0x00FF, RadixDefault, RadixHexadecimal, "00FF"},
    };
    // Each case starts from a fresh text, so one result can't run into the next.
    for (const FormatCase &c : cases) {
        std::string text = "x=";
        c.format(text, c.value, c.radix, c.defaultRadix);
        EXPECT_EQ(text, std::string("x=") + c.expected) << c.name;
    }
}

// The width follows the value: up to FFH there are 8 digits, from 100H on 16, both with leading
// zeros. This is why a byte formatter given 1234H in Binary shows 16 digits, although in
// hexadecimal it keeps only 34.
TEST(PetrelValueFormat, AppendBinaryWidensAtOneHundredHex)
{
    // FFH and 100H lie on either side of the change of width; A5A5H has a mixed pattern that would
    // show digits in the wrong order.
    const std::pair<std::uint32_t, const char *> cases[] = {
        {0x00, "00000000"}, {0xFF, "11111111"}, {0x100, "0000000100000000"}, {0xA5A5, "1010010110100101"}};
    for (const auto &[value, expected] : cases) {
        // AppendBinary adds to what is there, so the text must start empty for the comparison to
        // hold.
        std::string text;
        AppendBinary(text, value);
        EXPECT_EQ(text, expected) << value;
    }
}

}  // namespace
}  // namespace petrel
