// Golden listing with its symbol report, and golden error file, from
// sources with include files, through the exports.

#include "export_fixture.h"

#include <filesystem>

using namespace tovan51v2::test;

namespace {

// Copies into the current directory under the same name. The copy throws if the target exists, so
// it relies on the fresh directory of each test.
void copyGolden(const std::string &name)
{
    std::filesystem::copy_file(std::string(SUITE_TEST_DATA_DIR) + "/golden/" + name, name);
}

std::string golden(const std::string &name)
{
    return WorkDir::read(std::string(SUITE_TEST_DATA_DIR) + "/golden/" + name);
}

}  // namespace

TEST_F(ExportTest, GoldenListingWithIncludeAndSymbolReport)
{
    copyGolden("listing.asm");
    copyGolden("listing.inc");
    // The flags add up: 1 writes the listing and 2 appends the symbol report to it. The fixture
    // resets them to 0 before each test, so they must be set here.
    Tovan51GenerateFiles(3);
    EXPECT_EQ(Tovan51PreprocessAndAssemble("listing.asm", "", 1), 0);
    EXPECT_EQ(WorkDir::read("listing.lst"), golden("listing.lst.expected"));
}

TEST_F(ExportTest, GoldenErrorFile)
{
    copyGolden("errors.asm");
    copyGolden("errors.inc");
    Tovan51GenerateFiles(1);
    // The result counts the errors of the source and its include file together.
    EXPECT_EQ(Tovan51PreprocessAndAssemble("errors.asm", "", 1), 4);
    EXPECT_EQ(WorkDir::read("errors.err"), golden("errors.err.expected"));
    EXPECT_EQ(WorkDir::read("errors.lst"), golden("errors.lst.expected"));
}

TEST_F(ExportTest, TheErrorFileReadsBack)
{
    copyGolden("errors.asm");
    copyGolden("errors.inc");
    EXPECT_EQ(Tovan51PreprocessAndAssemble("errors.asm", "", 1), 4);
    const auto errors = Tovan51ParseErrorFile(WorkDir::read("errors.err"));
    // Stops here when nothing could be parsed, since the lines below dereference the result.
    ASSERT_TRUE(errors);
    EXPECT_EQ(errors->count, 4);
    EXPECT_EQ(errors->errors,
              (std::vector<toolchain::ErrorEntry>{
                  {"errors.asm", 3, "Incorrect register use"},
                  {"errors.asm", 4, "Incorrect operand types"},
                  {"errors.inc", 2, "Unresolved operand(s)"},
                  {"errors.asm", 6, "Attempt to branch out of bounds, Incorrect register use"}}));
    for (const char *text : {"", "garbage\r\n", "Error Count = 1\r\n"})
        EXPECT_FALSE(Tovan51ParseErrorFile(text)) << text;
}
