// build/bin/drive-petrel-asm: one source without a window.

#include "assembler_fixture.h"
#include "child_process.h"

namespace petrel::testing {
namespace {

const std::string kDriver = std::string(SUITE_BINARY_DIR) + "/bin/drive-petrel-asm";

TEST(DrivePetrelAsm, PrintsTheMessagesAndWritesTheFilesBesideTheSource)
{
    ScratchFolder dir;
    dir.write("ok.a51", "START: SJMP START\n");
    dir.write("bad.a51", " MOV A,#NOWHERE\n");
    const tovan51::testing::ChildResult ok = tovan51::testing::runChild({kDriver, dir.file("ok.a51")});
    EXPECT_EQ(ok.exitCode, 0);
    // The whole output is compared. The SJMP takes addresses 0 and 1, so the ending address 2 is
    // the one after the last byte.
    EXPECT_EQ(ok.output,
              "Assembling " + dir.file("ok.a51") +
                  "\nPass 1 complete\nPass 2 complete\nEnding address: 2\n\nDone - 0 error(s), 0 warning(s)\n");
    // The SJMP jumps to itself, offset FEH (-2) from address 2. The checksum brings the record's
    // bytes to 0 modulo 100H: 02H + 80H + FEH = 180H, so it is 80H.
    EXPECT_EQ(dir.read("ok.HEX"), ":0200000080FE80\r\n:00000001FF\r\n");
    EXPECT_EQ(dir.read("ok.SYM"), "START 0\r\n");
    EXPECT_TRUE(dir.exists("ok.LST"));
    EXPECT_TRUE(dir.exists("ok.LNK"));

    const tovan51::testing::ChildResult bad = tovan51::testing::runChild({kDriver, dir.file("bad.a51")});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.output.find("Error: " + dir.file("bad.a51") + " (1):  Undefined symbol/label: NOWHERE\n"),
              std::string::npos)
        << bad.output;

    // With no source named the exit code is 2, distinct from the 1 for errors in a source.
    EXPECT_EQ(tovan51::testing::runChild({kDriver}).exitCode, 2);
}

}  // namespace
}  // namespace petrel::testing
