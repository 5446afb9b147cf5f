// The link's reader of hex files for a download stays linear in the file.
#include "isa51/hex_record.h"
#include "hex_records.h"

#include "tests/support/scaling.h"

#include <array>

using suite_test::ScalingCase;

// A namespace of its own: test files may be compiled together.
namespace lunet_scaling {

// n data records of 16 bytes, at any address, and the end record.
std::function<void()> hexRecords(std::size_t n)
{
    std::string text;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < n; ++i) {
        bytes.fill(static_cast<std::uint8_t>(i));
        text += isa51::hexRecord(static_cast<std::uint16_t>(16 * i), isa51::HexData, bytes) + "\r\n";
    }
    text += isa51::hexRecord(0, isa51::HexEnd, {}) + "\r\n";
    return [text, n] { EXPECT_EQ(lunet::scanHexRecords(text).records.size(), n + 1); };
}

const ScalingCase kCases[] = {
    {"hex_records", 300, hexRecords},
};

}  // namespace lunet_scaling

SUITE_SCALING_TESTS(Lunet, lunet_scaling::kCases);
