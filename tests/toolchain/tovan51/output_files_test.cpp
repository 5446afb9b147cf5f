// The hex, map and error files: record layout, line ends and golden files.

#include "assemble_fixture.h"
#include "child_process.h"
#include "toolchain/common/line_map.h"
#include "toolchain/tovan51/tovan51.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tovan51::testing {
namespace {

namespace fs = std::filesystem;

TEST(Tovan51HexFile, SixteenBytesARecordAndABreakWhereAddressesJump)
{
    // Twenty one-byte instructions fill one record of 16 and leave four for a second at 0010h. The
    // org to 100h then starts a third, although the second still has room.
    std::string source;
    for (int i = 0; i < 20; ++i)
        source += "\tinc a\n";
    Assembly run = assemble(source + "\torg 100h\n\tdb 1,2\n");
    // The bytes of a record, checksum included, add up to 0 modulo 256: in the first, 10h for the
    // count plus sixteen times 04h make 50h, so the checksum is B0h.
    EXPECT_EQ(run.hex,
              ":1000000004040404040404040404040404040404B0\r\n"
              ":0400100004040404DC\r\n"
              ":020100000102FA\r\n"
              ":00000001FF\r\n");
}

TEST(Tovan51HexFile, BeginsAtTheFirstByte)
{
    // The equ yields no bytes and the space below 10h is not filled, so the one data record starts
    // at 0010h.
    Assembly run = assemble("x equ 5\n\torg 10h\nstart:\n\tmov a,#x\n");
    EXPECT_EQ(run.hex, ":02001000740575\r\n:00000001FF\r\n");
}

TEST(Tovan51HexFile, ARecordNeverCrossesTheEndOfCodeSpace)
{
    // The call is 12 12 34 and begins at FFFEh, so two bytes fit below the end. The third wraps to
    // address 0000h and needs a record of its own, because a record holds just one start address.
    Assembly run = assemble("\torg 0FFFEh\n\tlcall 1234h\n");
    EXPECT_TRUE(run.hexValid);
    EXPECT_EQ(run.hex, ":02FFFE001212DD\r\n:0100000034CB\r\n:00000001FF\r\n");
}

TEST(Tovan51HexFile, LinesEndInCrLfAndTheReferenceToolReadsThem)
{
    ScratchDir dir;
    Assembly run = assemble(dir, "\tljmp 1234h\n\tdb \"text\"\n");
    // A doubled carriage return would mean the line ends were translated a second time on their
    // way into the file.
    EXPECT_EQ(run.hex.find("\r\r\n"), std::string::npos);
    EXPECT_EQ(run.hex, ":0700000002123474657874EC\r\n:00000001FF\r\n");
    ChildResult check = runChild({SUITE_TOOL_SREC_CAT, dir.file("prog.hex"), "-intel", "-o", "-", "-intel"});
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_NE(check.output.find(":0700000002123474657874EC"), std::string::npos);
}

TEST(Tovan51ErrorFile, SecondErrorOfALineHasNeitherPathNorLine)
{
    ScratchDir dir;
    Assembly run = assemble(dir, "1x: nop\n1x: nop\n");
    const std::string path = dir.file("prog.asm");
    EXPECT_EQ(run.err,
              "3 error(s) encountered\r\n\r\n" + path + "\t1\tIllegal Label\r\n" + path +
                  "\t2\tDuplicate Label\r\nIllegal Label\r\n");
}

// Runs on scratch copies of the inputs, with the scratch folder as the current one, so that the
// bare names given to assemblePath resolve there and the golden texts need no machine-dependent
// path. The old folder is saved before the body changes it and restored before dir is destroyed.
class Tovan51GoldenFiles : public ::testing::Test {
protected:
    Tovan51GoldenFiles() : previous_(fs::current_path())
    {
        for (const char *name : {"golden.asm", "golden.inc", "errors.asm"})
            fs::copy_file(fs::path(SUITE_TEST_DATA_DIR) / name, dir.path() / name);
        fs::current_path(dir.path());
    }
    ~Tovan51GoldenFiles() override { fs::current_path(previous_); }

    static std::string expected(const char *name) { return readText(std::string(SUITE_TEST_DATA_DIR) + "/" + name); }

    ScratchDir dir;

private:
    fs::path previous_;
};

TEST_F(Tovan51GoldenFiles, CleanProgram)
{
    Assembly run = assemblePath("golden");
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.hex, expected("golden.hex"));
    EXPECT_EQ(run.map, expected("golden.map"));
    EXPECT_EQ(run.err, expected("golden.err"));
}

TEST_F(Tovan51GoldenFiles, EveryErrorBit)
{
    Assembly run = assemblePath("errors");
    EXPECT_EQ(run.result, 11);
    EXPECT_EQ(run.err, expected("errors.err"));
    EXPECT_EQ(run.map, expected("errors.map"));
}

TEST_F(Tovan51GoldenFiles, ErrorAndMapFilesReadBack)
{
    const auto errors = Tovan51v1ParseErrorFile(assemblePath("errors").err);
    // Stops the test here on failure, since the lines below dereference the result.
    ASSERT_TRUE(errors);
    EXPECT_EQ(errors->count, 11);
    ASSERT_EQ(errors->errors.size(), 11u);
    // The second error of line 5 stands on a line of its own.
    const std::vector<toolchain::ErrorEntry> first{{"errors.asm", 3, "Duplicate Label"},
                                                   {"errors.asm", 4, "Illegal Label"},
                                                   {"errors.asm", 5, "Duplicate Label"},
                                                   {"errors.asm", 5, "Illegal Label"},
                                                   {"errors.asm", 6, "Unexpected Operand(s)"}};
    EXPECT_EQ(std::vector(errors->errors.begin(), errors->errors.begin() + 5), first);
    EXPECT_EQ(errors->errors.back(), (toolchain::ErrorEntry{"errors.asm", 12, "Unresolved Operand(s)"}));
    // A file that reports no errors must still parse, to a list with count 0 rather than to no
    // value.
    EXPECT_EQ(Tovan51v1ParseErrorFile(assemblePath("golden").err), (toolchain::ErrorList{0, {}}));

    const std::vector<toolchain::LineMapEntry> map = toolchain::parseLineMap(assemblePath("golden").map);
    ASSERT_EQ(map.size(), 15u);
    EXPECT_EQ(map.front(), (toolchain::LineMapEntry{"golden.asm", 0x0000, 5}));
    EXPECT_EQ(map[1], (toolchain::LineMapEntry{"golden.asm", 0x000B, 8}));
    EXPECT_EQ(map.back(), (toolchain::LineMapEntry{"golden.asm", 0x0048, 24}));
}

}  // namespace
}  // namespace tovan51::testing
