// The chips' hex loader stays linear in the file.
#include "core51/intel_hex.h"
#include "isa51/hex_record.h"

#include "tests/support/scaling.h"

#include <array>

using suite_test::ScalingCase;

// A namespace of its own: test files may be compiled together.
namespace core51_scaling {

// n data records of 16 bytes (4096 fill the 64 KB) and the end record.
std::function<void()> hexRecords(std::size_t n)
{
    std::string text;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < n; ++i) {
        bytes.fill(static_cast<std::uint8_t>(i));
        text += isa51::hexRecord(static_cast<std::uint16_t>(16 * i), isa51::HexData, bytes) + "\r\n";
    }
    text += isa51::hexRecord(0, isa51::HexEnd, {}) + "\r\n";
    return [text] { EXPECT_EQ(core51::parseIntelHex(text).error, core51::HexError::None); };
}

const ScalingCase kCases[] = {
    {"hex_records", 300, hexRecords},
};

}  // namespace core51_scaling

SUITE_SCALING_TESTS(Core51, core51_scaling::kCases);
