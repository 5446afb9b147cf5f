/*
 * Checks the path from a line map to a source line and back, first on handwritten text and then on
 * maps written by the assemblers and the linker. The look-up tests build small programs whose
 * addresses can be worked out by hand. They run inside a ScratchDir, because the tools are given
 * names relative to the current folder.
 */
#include "plover51/shell/line_map.h"
#include "toolchain/common/line_map.h"

#include "tests/support/scratch_dir.h"
#include "toolchain/tovan51/tovan51.h"
#include "toolchain/tovan51v2/tovan51v2.h"
#include "toolchain/trellis51/trellis51.h"

#include <gtest/gtest.h>

using namespace plover51;
using suite_test::ScratchDir;

TEST(LineMap, ReadsBothWritersForms)
{
    // A # line names the source for the address lines after it. Addresses are hexadecimal and line
    // numbers decimal, so 0100 is 0x100 and 000007 is 7. The blank line, the garbage and 12345G,
    // where G is no hexadecimal digit, give no entry, which leaves four.
    const std::string text = "#\"lib/a.asm\"\r\n0100            4\r\n"
                             "#b.asm\n0105  000007\n"
                             "\n"
                             "garbage line\n"
                             "12345G 4\n"
                             "#\"\"\n00FF\t\t9\n"
                             "#\n0002 3\n";
    const auto entries = toolchain::parseLineMap(text);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].file, "lib/a.asm");
    EXPECT_EQ(entries[0].address, 0x100u);
    EXPECT_EQ(entries[0].line, 4);
    EXPECT_EQ(entries[1].file, "b.asm");
    EXPECT_EQ(entries[1].line, 7);
    EXPECT_EQ(entries[2].file, "");  // a quoted name too short names none
    EXPECT_EQ(entries[2].address, 0xFFu);
    EXPECT_EQ(entries[3].file, "");
}

namespace {

// Two relocatable modules with code on the same line numbers, linked with
// the debug flag into prog.map.
void linkTwoModules()
{
    ScratchDir::writeFile("a.asm",
                          "        EXTRN CODE other\nprog    SEGMENT CODE\n        RSEG prog\nstart:  NOP\n"
                          "        NOP\n        LJMP other\n        END\n");
    ScratchDir::writeFile("b.asm",
                          "        PUBLIC other\ncode2   SEGMENT CODE\n        RSEG code2\nother:  NOP\n"
                          "        NOP\n        SJMP other\n        END\n");
    // The debug switches are global to the process, so each is turned off again after use.
    Tovan51GenerateDebugInfo(1);
    ASSERT_EQ(Tovan51PreprocessAndAssembleAll({"a.asm", "b.asm"}, "", 0), 0);
    Tovan51GenerateDebugInfo(0);
    Melk51GenerateDebugInfo(1);
    // The first address places the code: a.asm takes 0x100 to 0x104 with two NOPs and a three-byte
    // LJMP, and b.asm follows at 0x105.
    ASSERT_TRUE(Melk51SetStartAddresses({0x100, 0x7000, 0x20, 0x80, 0}));
    ASSERT_EQ(Melk51Link("prog.hex", {"a.obj", "b.obj"}), 0);
    Melk51GenerateDebugInfo(0);
}

}  // namespace

TEST(LineMap, LookupsInTheLinkersMap)
{
    ScratchDir scratch;
    scratch.enter();
    linkTwoModules();
    const std::string map = scratch / "prog.map";

    int line = 0;
    std::string source;
    ASSERT_TRUE(LookupLineByAddress(map, 0x106, line, source));
    EXPECT_EQ(line, 5);
    EXPECT_EQ(source, scratch / "b.asm");
    // 0x103 lies inside the LJMP that starts at 0x102. Only the first address of an instruction is
    // found.
    EXPECT_FALSE(LookupLineByAddress(map, 0x103, line, source));

    // The same line in two files: the file asked for decides.
    for (const char *file : {"a.asm", "b.asm"}) {
        std::uint32_t address = 0;
        source = scratch / file;
        ASSERT_TRUE(LookupAddressByLine(map, address, 6, source));
        EXPECT_EQ(address, file[0] == 'a' ? 0x102u : 0x107u);
        EXPECT_EQ(source, scratch / file);
    }
    std::uint32_t address = 0;
    source = scratch / "a.asm";
    EXPECT_FALSE(LookupAddressByLine(map, address, 3, source));
    EXPECT_FALSE(LookupAddressByLine(scratch / "missing.map", address, 4, source));
}

TEST(LineMap, LookupsInTheAbsoluteAssemblersMap)
{
    ScratchDir scratch;
    scratch.enter();
    std::filesystem::create_directories("src");
    ScratchDir::writeFile("src/main.asm", "\tnop\n#include part.inc\n\tnop\n");
    ScratchDir::writeFile("src/part.inc", "\tnop\n\tnop\n");
    // Assembling inside src makes the names in the map relative to that folder. Going back
    // afterwards ensures that a look-up based on the current folder would miss.
    std::filesystem::current_path("src");
    ASSERT_EQ(Tovan51v1Assemble(0, "main.asm", nullptr), 0);
    std::filesystem::current_path(scratch.path());
    const std::string map = scratch / "src/main.map";

    int line = 0;
    std::string source;
    ASSERT_TRUE(LookupLineByAddress(map, 0x0002, line, source));
    EXPECT_EQ(line, 2);
    EXPECT_EQ(source, scratch / "src/part.inc");  // named relative in the map: taken from its folder

    std::uint32_t address = 0;
    source = scratch / "src/MAIN.ASM";  // no exact match: the name is compared without regard to case
    ASSERT_TRUE(LookupAddressByLine(map, address, 3, source));
    EXPECT_EQ(address, 3u);
    EXPECT_EQ(source, scratch / "src/main.asm");
}
