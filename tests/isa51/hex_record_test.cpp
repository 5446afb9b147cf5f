// Intel-hex records: the exact text, and what srec_cat reads from it.
#include "isa51/hex_record.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

// The last two digits make the sum of all record bytes a multiple of 100H. In the first case
// 03+00+30+00+02+33+7A is E2H, and 100H - E2H gives 1E.
TEST(Isa51HexRecord, Texts)
{
    const struct {
        std::uint16_t address;
        std::uint8_t type;
        std::vector<std::uint8_t> data;
        const char *text;
    } cases[] = {
        {0x0030, isa51::HexData, {0x02, 0x33, 0x7A}, ":0300300002337A1E"},
        {0x0000, isa51::HexEnd, {}, ":00000001FF"},
        {0x0000, isa51::HexSegment, {0x10, 0x00}, ":020000021000EC"},
        {0xFFFF, isa51::HexData, {0xFF}, ":01FFFF00FF02"},
        {0x0000, isa51::HexData, {0xFF}, ":01000000FF00"},  // a sum of 0 gives 00, not 100
        {0xABCD, isa51::HexData, {0x00, 0xFE}, ":02ABCD0000FE88"},
        {0x0100, isa51::HexData, {0xC2, 0xAF, 0x80, 0xFE}, ":04010000C2AF80FE0C"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isa51::hexRecord(c.address, c.type, c.data), c.text);
}

TEST(Isa51HexRecord, HoldsAtMost255Bytes)
{
    // 255 is the largest count that two hex digits can hold. A block of 256 has to throw, since
    // its count would otherwise wrap to 00.
    const std::vector<std::uint8_t> full(255, 0x5A), over(256, 0x5A);
    const std::string text = isa51::hexRecord(0, isa51::HexData, full);
    // The 11 fixed characters are the colon, two for the count, four for the address, two for the
    // type and two for the checksum.
    EXPECT_EQ(text.size(), 11u + 2 * 255);
    EXPECT_EQ(text.substr(0, 9), ":FF000000");
    EXPECT_THROW(isa51::hexRecord(0, isa51::HexData, over), std::length_error);
}

// srec_cat checks every count and checksum; its dump gives the bytes back
// at their addresses, across a segment record too.
TEST(Isa51HexRecord, SrecCatReadsTheRecordsBack)
{
    std::map<std::uint32_t, std::uint8_t> image;
    std::string file;
    std::uint32_t base = 0;
    // Adds one record to the file and the same bytes to the expected image. It reads base at the
    // time of the call, so base has to change together with the segment record. The step of 37 is
    // odd, so no value repeats within a record and a shifted byte shows.
    const auto data = [&](std::uint16_t address, std::size_t count, std::uint8_t seed) {
        std::vector<std::uint8_t> bytes(count);
        for (std::size_t k = 0; k < count; ++k) {
            bytes[k] = static_cast<std::uint8_t>(seed + k * 37);
            image[base + address + k] = bytes[k];
        }
        file += isa51::hexRecord(address, isa51::HexData, bytes) + "\n";
    };
    data(0x0000, 16, 0x02);
    data(0x1234, 255, 0xF0);
    // This byte takes the last address of the first 64K. Segment 1000H stands for 1000H * 16 =
    // 10000H, so the data after it continues right behind.
    data(0xFFFF, 1, 0xFF);
    const std::uint8_t segment[] = {0x10, 0x00};
    file += isa51::hexRecord(0, isa51::HexSegment, segment) + "\n";
    base = 0x10000;
    data(0x0000, 2, 0x80);
    file += isa51::hexRecord(0, isa51::HexEnd, {}) + "\n";

    namespace fs = std::filesystem;
    const suite_test::ScratchDir scratch;
    const fs::path &dir = scratch.path();
    scratch.write("records.hex", file);
    const std::string command = std::string(SUITE_TOOL_SREC_CAT) + " " + (dir / "records.hex").string() +
        " -intel -o " + (dir / "dump").string() + " -hex_dump 2>" + (dir / "log").string();
    const int status = std::system(command.c_str());
    const std::string complaint = suite_test::fileBytes(dir / "log").value_or("");
    ASSERT_EQ(status, 0) << complaint;

    // Lines "0001FFF0: ... FF  #...": an address, then sixteen columns of
    // three characters, blank where no byte was loaded.
    std::map<std::uint32_t, std::uint8_t> loaded;
    std::ifstream dump(dir / "dump");
    std::string line;
    while (std::getline(dump, line)) {
        const std::uint32_t at = static_cast<std::uint32_t>(std::stoul(line.substr(0, 8), nullptr, 16));
        // Column k starts at 10 + 3k, after eight address digits, a colon and a space. The size
        // check keeps a short line from being read past its end.
        for (std::size_t k = 0; k < 16 && 10 + 3 * k + 2 <= line.size(); ++k) {
            const std::string digits = line.substr(10 + 3 * k, 2);
            if (digits != "  ")
                loaded[at + static_cast<std::uint32_t>(k)] = static_cast<std::uint8_t>(std::stoul(digits, nullptr, 16));
        }
    }
    // Comparing whole maps also fails on a byte loaded at an address that no record wrote.
    EXPECT_EQ(loaded, image);
}

}  // namespace
