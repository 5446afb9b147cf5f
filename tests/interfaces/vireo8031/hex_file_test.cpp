// Loading Intel-hex files: all or nothing.
#include "chip_fixture.h"

#include <filesystem>

namespace vireo::testing {
namespace {

class Vireo8031HexFile : public ChipTest {
protected:
    // The whole code memory.
    static std::vector<unsigned char> codeMemory()
    {
        // 10000H bytes, one for each address from 0 to FFFFH, so a stray write anywhere shows in a
        // comparison.
        std::vector<unsigned char> bytes(0x10000);
        for (unsigned a = 0; a < bytes.size(); ++a)
            bytes[a] = VIREO8031_GetCodeMem(a);
        return bytes;
    }
};

// One faulty file: what names it in a failure message, text is its whole content and result is the
// exact code the loader must give.
struct BadFile {
    const char *what;
    const char *text;
    int result;
};

// Apart from the rows about checksums, the complete records add up correctly, so the named fault
// alone decides the result. In the first row 03 + 02 + 40 is 45H, which needs BBH, not BCH. In the
// wrapping row FFFF0000H + FFFFH is the last 32-bit address, and one byte further the sum is 0
// again, which a plain limit check would accept.
const BadFile kBadFiles[] = {
    {"bad checksum", ":03000000020040BC\r\n:00000001FF\r\n", VIREO8031_HEX_BAD_CHECKSUM},
    {"record type 06", ":03000006020040B5\r\n:00000001FF\r\n", VIREO8031_HEX_BAD_RECORD_TYPE},
    {"data past FFFFH", ":02FFFF00AABB9B\r\n:00000001FF\r\n", VIREO8031_HEX_PAST_END},
    {"linear address above 64 KB", ":020000040001F9\r\n:0100000011EE\r\n:00000001FF\r\n", VIREO8031_HEX_PAST_END},
    {"linear address FFFFH, whose sum wraps", ":02000004FFFFFC\r\n:01FFFF00AA57\r\n:00000001FF\r\n",
     VIREO8031_HEX_PAST_END},
    {"segment address above 64 KB", ":020000021000EC\r\n:0100000011EE\r\n:00000001FF\r\n", VIREO8031_HEX_PAST_END},
    {"no colon", "03000000020040BB\r\n:00000001FF\r\n", VIREO8031_HEX_MALFORMED},
    {"not a hex digit", ":03000000020G40BB\r\n:00000001FF\r\n", VIREO8031_HEX_MALFORMED},
    {"count larger than the record", ":05000000020040BB\r\n:00000001FF\r\n", VIREO8031_HEX_MALFORMED},
    {"odd digit count", ":03000000020040BBF\r\n:00000001FF\r\n", VIREO8031_HEX_MALFORMED},
    {"short record", ":0000\r\n:00000001FF\r\n", VIREO8031_HEX_MALFORMED},
    {"bad second record after a good one", ":0100000011EE\r\n:01000100FFFE\r\n:00000001FF\r\n",
     VIREO8031_HEX_BAD_CHECKSUM},
    {"cut before its end record", ":03000000020040BB\r\n", VIREO8031_HEX_NO_END_RECORD},
    {"empty", "", VIREO8031_HEX_NO_END_RECORD},
};

TEST_F(Vireo8031HexFile, ABadFileIsRefusedAndTheOldCodeStays)
{
    load("calls");
    const std::vector<unsigned char> before = codeMemory();
    // Makes sure that a program is really there. Comparing an empty memory with itself would prove
    // little.
    ASSERT_EQ(before[5], 0x12);  // LCALL twice
    for (const BadFile &bad : kBadFiles) {
        EXPECT_EQ(VIREO8031_ReadHexFile(writeScratchFile("bad.hex", bad.text).c_str()), bad.result) << bad.what;
        // Checked after each file, so that the failure names the one that changed the code. The
        // row with a good first record matters most: its 11H for address 0 must not be stored when
        // the second record is refused.
        EXPECT_TRUE(codeMemory() == before) << bad.what;
    }
    // A missing file and a folder must give the same result. Linux lets a folder be opened for
    // reading, and only the read itself fails.
    for (const std::string &path : {scratchFolder() + "/missing.hex", scratchFolder()})
        EXPECT_EQ(VIREO8031_ReadHexFile(path.c_str()), VIREO8031_HEX_UNREADABLE) << path;
    EXPECT_EQ(VIREO8031_ReadHexFile(nullptr), VIREO8031_HEX_UNREADABLE);
    EXPECT_TRUE(codeMemory() == before);
}

// A file that must load, with the address and value of each byte it brings. Addresses not listed
// are expected to be 0.
struct GoodFile {
    const char *what;
    const char *text;
    std::vector<std::pair<unsigned, unsigned char>> bytes;
};

// The segment row shows the address sum: segment 0FFFH times 16 is FFF0H, plus offset 0, so 77H
// lands at FFF0H. The start address record brings no byte of code, so that row lists only A5H at
// 10H.
const GoodFile kGoodFiles[] = {
    {"CR LF", ":03000000020040BB\r\n:00000001FF\r\n", {{0, 0x02}, {1, 0x00}, {2, 0x40}}},
    {"LF, lower-case digits", ":03004000e4f5a044\n:00000001ff\n", {{0x40, 0xE4}, {0x41, 0xF5}, {0x42, 0xA0}}},
    {"lone CR, blank lines and blanks", "\r :01FFFF0055AC \r\r:00000001FF\r", {{0xFFFF, 0x55}}},
    {"zero address records and a start address",
     ":020000040000FA\r\n:020000020000FC\r\n:0400000300000000F9\r\n:01001000A54A\r\n:00000001FF\r\n",
     {{0x10, 0xA5}}},
    {"segment address inside 64 KB", ":020000020FFFEE\r\n:010000007788\r\n:00000001FF\r\n", {{0xFFF0, 0x77}}},
    {"what follows the end record is not read", ":0100200033AC\r\n:00000001FF\r\nrubbish\r\n", {{0x20, 0x33}}},
};

TEST_F(Vireo8031HexFile, AGoodFileBecomesTheWholeCodeMemory)
{
    for (const GoodFile &good : kGoodFiles) {
        // Loaded afresh for each file, so that there is old code to replace. Bytes of it left
        // behind would differ from the zeros in expected.
        load("calls");
        ASSERT_EQ(VIREO8031_ReadHexFile(writeScratchFile("good.hex", good.text).c_str()), VIREO8031_HEX_LOADED)
            << good.what;
        std::vector<unsigned char> expected(0x10000, 0);
        for (auto [address, value] : good.bytes)
            expected[address] = value;
        EXPECT_TRUE(codeMemory() == expected) << good.what;
    }
}

}  // namespace
}  // namespace vireo::testing
