// The error file read back from what the preprocessor wrote.

#include "run_helper.h"
#include "toolchain/common/error_codes.h"

#include <gtest/gtest.h>

namespace {

using toolchain::ErrorEntry;

// A missing file is read as empty text, which the parser rejects, so nullopt stands for both an
// absent and an unreadable error file.
std::optional<toolchain::ErrorList> errorFileOf(const ScratchDir &dir)
{
    return mendleParseErrorFile(fileBytes(dir.path() / file_kinds::kPreprocessorErrorFile).value_or(""));
}

TEST(MendleErrorFile, ReadsBackWhatARunWrote)
{
    ScratchDir dir;
    dir.write("inc.h", "#ifdef A\n");
    dir.write("main.asm", "x\n#include \"inc.h\"\n#endif\n#include \"none.h\"\n#define M(a) a\nM(1,2)\n");
    // The result is the number of errors, one for each entry expected below.
    ASSERT_EQ(runMendle(dir, "main.asm").result, 4);
    const auto errors = errorFileOf(dir);
    ASSERT_TRUE(errors);
    EXPECT_FALSE(errors->count);
    EXPECT_EQ(errors->errors,
              (std::vector<ErrorEntry>{{"inc.h", 1, "IFDEF or IFNDEF without ENDIF."},
                                       {"main.asm", 3, "#endif ,ENDIF without IFDEF or IFNDEF"},
                                       {"main.asm", 4, "\"none.h\" ,File not found."},
                                       {"main.asm", 6, "M ,Mismatch in Number of Parameters."}}));

    // A clean run leaves the banner alone.
    dir.write("clean.asm", "nop\n");
    ASSERT_EQ(runMendle(dir, "clean.asm").result, 0);
    // An empty list, not nullopt: the file must still exist and parse, with the first run's four
    // errors gone.
    EXPECT_EQ(errorFileOf(dir), (toolchain::ErrorList{}));
}

TEST(MendleErrorFile, ASourceThatCannotBeReadIsOneErrorAtLineZero)
{
    ScratchDir dir;
    // The folder name holds " 0 ", the same text that parts name from message in an unquoted
    // entry, so splitting at the first one would cut the path short.
    dir.write("sub dir 0 x/keep", "");
    ASSERT_EQ(runMendle(dir, "sub dir 0 x/missing.asm").result, toolchain::ERR_FILE_NOT_FOUND);
    EXPECT_EQ(errorFileOf(dir), (toolchain::ErrorList{{}, {{"sub dir 0 x/missing.asm", 0, "File not Found"}}}));
    // Two such unquoted lines are refused, though one alone is accepted.
    for (const char *text : {"", "garbage\r\n", "a 0 b\r\nc 0 d\r\n"})
        EXPECT_FALSE(mendleParseErrorFile(text)) << text;
}

}  // namespace
