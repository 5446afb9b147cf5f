/*
 * Parses small line maps from text and looks entries up by address or by file and line. The parser
 * carries the last file name forward, so an entry depends on the # line before it. The lookups
 * answer with the first match in the order of the text.
 */
#include "toolchain/common/line_map.h"

#include <gtest/gtest.h>

using toolchain::LineMapEntry;
using toolchain::parseLineMap;

TEST(LineMap, BothFormsAndWhatIsPassedOver)
{
    struct Case {
        const char *what;
        const char *text;
        std::vector<LineMapEntry> map;
    };
    // Addresses are hexadecimal and lines decimal: 000B 000008 gives 0xB and 8. A bare # or a
    // quoted empty name clears the current file.
    const Case cases[] = {
        {"linker form",
         "#\"m.asm\"\r\n0100            1\r\n0102           14\r\n",
         {{"m.asm", 0x100, 1}, {"m.asm", 0x102, 14}}},
        {"absolute form", "#a.asm\n0000  000005\n#b.inc\n000B  000008\n", {{"a.asm", 0, 5}, {"b.inc", 0xB, 8}}},
        {"no file named yet", "0010 3\n", {{"", 0x10, 3}}},
        {"too short to name one", "#a\n0001 1\n#\n0002 2\n#\"\"\n0003 3\n", {{"a", 1, 1}, {"", 2, 2}, {"", 3, 3}}},
        {"not entries", "\n  \nzz 1\n0004\n0005 x\n0007 -1\n100000000 1\n0006 7\n", {{"", 6, 7}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseLineMap(c.text), c.map) << c.what;
}

TEST(LineMap, LookupsTakeTheFirstMatch)
{
    const std::vector<LineMapEntry> map = parseLineMap("#A.asm\n0000 5\n0002 5\n#b.asm\n0004 5\n0000 9\n");
    ASSERT_TRUE(toolchain::findLineByAddress(map, 0));
    EXPECT_EQ(*toolchain::findLineByAddress(map, 0), (LineMapEntry{"A.asm", 0, 5}));
    EXPECT_FALSE(toolchain::findLineByAddress(map, 1));
    // The same line in two files: the file asked for, its name in any case.
    ASSERT_TRUE(toolchain::findAddressByLine(map, "B.ASM", 5));
    EXPECT_EQ(toolchain::findAddressByLine(map, "B.ASM", 5)->address, 4u);
    EXPECT_EQ(toolchain::findAddressByLine(map, "a.asm", 5)->address, 0u);
    EXPECT_FALSE(toolchain::findAddressByLine(map, "c.asm", 5));
}
