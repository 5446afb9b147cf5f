// The test driver drive-tovan51: its exit status and what it prints.

#include "assemble_fixture.h"
#include "child_process.h"

#include <gtest/gtest.h>

namespace tovan51::testing {
namespace {

// Runs the built driver as a child process, once per table row, and checks the exit code and one
// piece of the output. An assembly without errors gives 0, one with errors gives 1, and a source
// that cannot be opened or arguments that are not accepted give 2.
const std::string kDriver = std::string(SUITE_BINARY_DIR) + "/bin/drive-tovan51";

TEST(Tovan51Driver, ExitStatusFollowsTheResult)
{
    ScratchDir dir;
    dir.write("good.asm", "\tsetb ea\n");
    dir.write("bad.asm", "\tpush\n");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char *printed;
    };
    // The first row passes "good" although the file is good.asm, so the extension has to be
    // supplied. The same source fails under -c 2, where the name ea is not known.
    for (const Case &c : {
             Case{{dir.file("good")}, 0, "Assembling file "},
             Case{{"-c", "0", dir.file("good.asm")}, 0, "pass 2"},
             Case{{"-c", "2", dir.file("good.asm")}, 1, "1 error(s) encountered in second pass"},
             Case{{dir.file("bad.asm")}, 1, "Error: operand expected\r\n"},
             Case{{dir.file("missing.asm")}, 2, "Unable to Open File: "},
             Case{{}, 2, "usage"},
             Case{{"-c", "5", dir.file("good.asm")}, 2, "usage"},
             Case{{"-c"}, 2, "usage"},
             Case{{dir.file("good.asm"), dir.file("bad.asm")}, 2, "usage"},
         }) {
        std::vector<std::string> argv = {kDriver};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        ChildResult run = runChild(argv);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.printed), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace tovan51::testing
