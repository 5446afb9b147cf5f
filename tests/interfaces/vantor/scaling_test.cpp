// The board layer's reading of hex and text files for a download stays
// linear in the file.
#include "download_plan.h"
#include "isa51/hex_record.h"

#include "tests/support/scaling.h"

#include <array>

using suite_test::ScalingCase;

// A namespace of its own: test files may be compiled together.
namespace vantor_scaling {

// n data records of 16 bytes behind an extended address, and the end
// record, cut into blocks as a download sends them.
std::function<void()> hexRecords(std::size_t n)
{
    std::string text = ":020000040000FA\r\n";
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < n; ++i) {
        bytes.fill(static_cast<std::uint8_t>(i));
        text += isa51::hexRecord(static_cast<std::uint16_t>(16 * i), isa51::HexData, bytes) + "\r\n";
    }
    text += isa51::hexRecord(0, isa51::HexEnd, {}) + "\r\n";
    return [text] {
        const vantor::BoardHex board = vantor::boardRecords(text);
        EXPECT_EQ(board.lineBeyond, 0);
        EXPECT_FALSE(vantor::planHexBlocks(board.text).empty());
    };
}

// A text file of n lines, sent line by line.
std::function<void()> textLines(std::size_t n)
{
    std::string text;
    for (std::size_t i = 0; i < n; ++i)
        text += i % 2 == 0 ? "a line of text\r\n" : "another\n";
    return [text, n] { EXPECT_EQ(vantor::splitLines(text).size(), n); };
}

const ScalingCase kCases[] = {
    {"hex_records", 300, hexRecords},
    {"text_lines", 3000, textLines},
};

}  // namespace vantor_scaling

SUITE_SCALING_TESTS(Vantor, vantor_scaling::kCases);
