/*
 * Runs the drive-core51 program on tiny hex files and compares what it prints. The tests write a
 * program into a scratch folder, pass its path through run() and check the text that comes back.
 * Their expected values follow from executing the few instructions by hand.
 */
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The command goes through the shell, which splits args into words and joins stderr to the output,
// so usage and error texts can be checked too. The exit status is not looked at.
std::string run(const std::string &args)
{
    std::string out;
    std::string cmd = std::string(SUITE_BINARY_DIR) + "/bin/drive-core51 " + args + " 2>&1";
    FILE *pipe = popen(cmd.c_str(), "r");
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;)
        out.append(buf, n);
    pclose(pipe);
    return out;
}

TEST(DriveCore51, TracesAndDumpsAProgram)
{
    const suite_test::ScratchDir dir;
    // MOV A,#12H; MOV R3,#34H; MOV DPTR,#5678H; SJMP $
    const std::string hex = dir.write("program.hex", ":0900000074127B3490567880FEE6\n:00000001FF\n");
    std::string out = run("--steps 4 --trace --dump " + hex);
    const char *expected = "PC=0002 A=12 B=00 PSW=00 SP=07 DPTR=0000 R0=00 R1=00 R2=00 R3=00 R4=00 R5=00 R6=00 R7=00\n"
                           "PC=0004 A=12 B=00 PSW=00 SP=07 DPTR=0000 R0=00 R1=00 R2=00 R3=34 R4=00 R5=00 R6=00 R7=00\n"
                           "PC=0007 A=12 B=00 PSW=00 SP=07 DPTR=5678 R0=00 R1=00 R2=00 R3=34 R4=00 R5=00 R6=00 R7=00\n"
                           "PC=0007 A=12 B=00 PSW=00 SP=07 DPTR=5678 R0=00 R1=00 R2=00 R3=34 R4=00 R5=00 R6=00 R7=00\n"
                           "IRAM 00: 00 00 00 34 00 00 00 00 00 00 00 00 00 00 00 00\n";
    // Only the start is compared: four trace lines, then the first dump row, where R3 of bank 0
    // shows up as 34 at address 03. The fourth step is SJMP $, so PC stays at 0007.
    EXPECT_EQ(out.substr(0, std::string(expected).size()), expected);
    // From 80h on come P0 = FF, SP = 07, DPL = 78 and DPH = 56.
    EXPECT_NE(out.find("\nSFR 80: FF 07 78 56 00 00 00 00 00 00 00 00 00 00 00 00\n"), std::string::npos);
    EXPECT_NE(out.find("\nSFR E0: 12 00 00 00"), std::string::npos);
    EXPECT_NE(out.find("\nIRAM F0: "), std::string::npos);
    EXPECT_NE(out.find("\nSFR F0: "), std::string::npos);
}

TEST(DriveCore51, RunsToABreakpoint)
{
    const suite_test::ScratchDir dir;
    // MOV R2,#3; loop: DJNZ R2,loop; SJMP $ (at 0004H)
    const std::string hex = dir.write("program.hex", ":060000007A03DAFE80FE27\n:00000001FF\n");
    // One MOV and three DJNZ, taking R2 from 3 to 0, make the 4 steps. Without --trace the core's
    // own run loop counts them; with it the program steps by itself, so both ways are tried.
    EXPECT_EQ(run("--break 4 " + hex), "PC=0004 after 4 steps\n");
    EXPECT_EQ(run("--break 4 --trace " + hex).substr(0, 8), "PC=0002 ");
    EXPECT_NE(run("--break 4 --trace " + hex).find("\nPC=0004 after 4 steps\n"), std::string::npos);
    // A step limit ends a run that never reaches its breakpoint.
    EXPECT_EQ(run("--steps 50 --break 5 " + hex), "PC=0004 after 50 steps\n");
}

TEST(DriveCore51, RefusesBadArgumentsAndFiles)
{
    EXPECT_NE(run("").find("usage: drive-core51"), std::string::npos);
    EXPECT_NE(run("--steps x file.hex").find("usage: drive-core51"), std::string::npos);
    // The address is read as hexadecimal, so 10000 is one past the highest, FFFF. Arguments are
    // checked before any file is opened, so file.hex need not exist.
    EXPECT_NE(run("--break 10000 file.hex").find("usage: drive-core51"), std::string::npos);
    EXPECT_NE(run("/nonexistent/file.hex").find("cannot open /nonexistent/file.hex"), std::string::npos);
}

}  // namespace
