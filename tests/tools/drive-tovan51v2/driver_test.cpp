// drive-tovan51v2 as a program: its options, what it prints and its exit
// status.
#include "omf_builder.h"
#include "run_program.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using trellis::testing::ProgramResult;
using trellis::testing::readText;
using trellis::testing::runProgram;
using trellis::testing::TempDir;

// Options are checked by their effects: -g and -I by the include's path in the object file, --keep
// 0 by the absence of the expanded copies.
TEST(DriveTovan51v2, OptionsReachTheAssembler)
{
    TempDir dir;
    std::filesystem::create_directory(dir.path("inc"));
    suite_test::ScratchDir::writeFile(dir.path("inc/defs.inc"), "LIMIT EQU 10\n");
    suite_test::ScratchDir::writeFile(dir.path("m.asm"),
                                      "#include <defs.inc>\nprog SEGMENT CODE\nRSEG prog\nstart: MOV A,#LIMIT\nRET\n"
                                      "PUBLIC start\nEND\n");
    // The source and include names are relative, so they resolve only if the program runs in the
    // scratch folder. The driver adds the missing slash to inc, which is why the scope checked
    // below reads inc/defs.inc.
    const ProgramResult r =
        runProgram({DRIVE_TOVAN51V2, "-g", "-l", "-s", "--keep", "0", "-I", "inc", "m.asm"}, dir.path(""));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The driver prints the final status text only when the last queued line does not already end
    // with it, so comparing the whole output also catches a status said twice.
    EXPECT_EQ(r.output,
              "Pass 1 error count = 0\nAssembling \"m.asm\"...\nAssembly successful. Generating OBJ file...\n");
    EXPECT_NE(readText(dir.path("m.lst")).find("*** Publics (Exports) ***"), std::string::npos);
    EXPECT_NE(readText(dir.path("m.obj")).find("inc/defs.inc"), std::string::npos);  // a debug scope
    EXPECT_FALSE(std::filesystem::exists(dir.path("m.xsf")));
    EXPECT_FALSE(std::filesystem::exists(dir.path("m.lif")));
}

TEST(DriveTovan51v2, ErrorsAndBadOptionsSetTheExitStatus)
{
    TempDir dir;
    suite_test::ScratchDir::writeFile(dir.path("good.asm"), "NOP\nEND\n");
    suite_test::ScratchDir::writeFile(dir.path("bad.asm"), "MOV A,#nothing\nEND\n");
    EXPECT_EQ(runProgram({DRIVE_TOVAN51V2, "good.asm"}, dir.path("")).exitCode, 0);
    // One run takes both sources, and the undefined symbol in the second is enough to turn the
    // status to 1.
    const ProgramResult r = runProgram({DRIVE_TOVAN51V2, "good.asm", "bad.asm"}, dir.path(""));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("Assembling \"bad.asm\"...1 error(s) found.Generating error file..."), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir.path("good.xsf")));  // keep defaults to 1
    // Usage mistakes return 2 before anything is assembled, so these runs need no working
    // directory. With the value 2, --keep matches no branch and is treated like an unknown option.
    EXPECT_EQ(runProgram({DRIVE_TOVAN51V2}).exitCode, 2);
    EXPECT_EQ(runProgram({DRIVE_TOVAN51V2, "--keep", "2", "good.asm"}).exitCode, 2);
    EXPECT_EQ(runProgram({DRIVE_TOVAN51V2, "-x", "good.asm"}).exitCode, 2);
}
