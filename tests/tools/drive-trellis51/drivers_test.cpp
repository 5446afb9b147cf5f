/*
 * Runs the library and linker drivers as separate programs on small generated object modules, then
 * checks exit status, printed text, hex image and map file. Objects go into a scratch folder, and
 * their output is read back from there.
 */
#include "omf_builder.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace trellis::testing;

TEST(Drivers, LibraryThenLink)
{
    TempDir dir;
    const std::string lib = dir.path("x.lib");
    ProgramResult made = runProgram({DRIVE_PASK51, lib, dir.write("a.obj", codeModule("a", 0xA1, {}, true)),
                                     dir.write("b.obj", codeModule("b", 0xB1, {}, true))});
    EXPECT_EQ(made.exitCode, 0) << made.output;
    EXPECT_NE(made.output.find("Library written: 2 module(s)\n"), std::string::npos) << made.output;

    // Only b is named as an external, so the linker takes b from the library and leaves a out:
    // main and b make the two modules reported below.
    const std::string main = dir.write("main.obj", codeModule("main", 0x12, {ext(0, "b")}, true));
    ProgramResult linked = runProgram({DRIVE_TRELLIS51, "-g", "-m", "200,7000,20,80,0", dir.path("p.hex"), main, lib});
    EXPECT_EQ(linked.exitCode, 0);
    EXPECT_EQ(linked.output, "Linking 2 module(s)...\nLinker errors: No error found\n\n");
    HexImage image = readHexWithSrecCat(dir.path("p.hex"));
    EXPECT_EQ(image.warnings, "");
    // CODE starts at 0x200 and each module is two bytes long, so main fills 0x200-0x201 and b
    // 0x202-0x203. The image counts from address 0, hence 0x204 bytes.
    ASSERT_EQ(image.bytes.size(), 0x204u);
    EXPECT_EQ(image.bytes[0x202], 0xB1);
    EXPECT_EQ(readText(dir.path("p.map")), "#\"main.asm\"\r\n0200            5\r\n#\"b.asm\"\r\n0202            5\r\n");
}

TEST(Drivers, DefaultMapAndFailures)
{
    TempDir dir;
    const std::string obj = dir.write("a.obj", codeModule("a", 0xA1, {}, true));
    ProgramResult linked = runProgram({DRIVE_TRELLIS51, dir.path("p.hex"), obj});
    EXPECT_EQ(linked.exitCode, 0);
    // The default memory map puts CODE at 0x100; no map without -g.
    EXPECT_EQ(readHexWithSrecCat(dir.path("p.hex")).bytes.size(), 0x102u);
    EXPECT_FALSE(std::filesystem::exists(dir.path("p.map")));

    ProgramResult missing = runProgram({DRIVE_TRELLIS51, dir.path("q.hex"), dir.path("none.obj")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(std::filesystem::exists(dir.path("q.err")));
    // A map needs exactly five addresses; two are refused as a usage error, before any linking.
    EXPECT_EQ(runProgram({DRIVE_TRELLIS51, "-m", "100,200", dir.path("p.hex"), obj}).exitCode, 2);
    EXPECT_EQ(runProgram({DRIVE_PASK51, dir.path("y.lib"), dir.path("none.obj")}).exitCode, 1);
}
