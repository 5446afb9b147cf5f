// The headless builder as a program, on project files in a scratch folder.
#include "plover51/project/project.h"
#include "plover51/shell/file_kind.h"
#include "run_program.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

using trellis::testing::runProgram;

namespace {

bool contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// Saves a project that lists the given modules, taking each one's kind from its file name. The
// ASSERT at the end leaves only this helper, not the calling test, and needs the void return type.
void writeProject(const std::string &path, std::initializer_list<const char *> modules)
{
    plover51::ProjectHost host;
    plover51::CExecutableProject project(host);
    project.SetPathName(path, false);
    for (const char *m : modules)
        project.AddModule(std::make_unique<plover51::CModule>(m, "", 0, 0, 0, plover51::GetFileKind(m), 0, &project));
    ASSERT_TRUE(project.DoSave(path));
}

}  // namespace

// The three runs share one folder and depend on their order: the second finds the first one's
// outputs, and the clean has something to remove.
TEST(BuildZpr, BuildsRebuildsNothingAndCleans)
{
    suite_test::ScratchDir dir;
    // a.asm calls FB, which only b.asm defines, so a successful build shows that both objects were
    // linked together and not just assembled.
    dir.write("a.asm", "\tEXTRN CODE FB\nSA\tSEGMENT CODE\n\tRSEG SA\n\tlcall FB\n\tEND\n");
    dir.write("b.asm", "SB\tSEGMENT CODE\n\tRSEG SB\nFB:\tret\n\tPUBLIC FB\n\tEND\n");
    writeProject(dir / "p.zpr", {"a.asm", "b.asm"});
    const std::string zpr = dir / "p.zpr";

    const auto built = runProgram({BUILD_ZPR, zpr});
    EXPECT_EQ(built.exitCode, 0) << built.output;
    EXPECT_TRUE(contains(built.output, "Successful build.")) << built.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "p.hex"));

    const auto again = runProgram({BUILD_ZPR, zpr});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(contains(again.output, "a.asm is up to date")) << again.output;

    // Clean must take away the object and the hex but leave the source, which could not be made
    // again.
    const auto cleaned = runProgram({BUILD_ZPR, "--clean", zpr});
    EXPECT_EQ(cleaned.exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "p.hex"));
    EXPECT_FALSE(std::filesystem::exists(dir / "a.obj"));
    EXPECT_TRUE(std::filesystem::exists(dir / "a.asm"));
}

TEST(BuildZpr, ErrorsAndBadInput)
{
    suite_test::ScratchDir dir;
    dir.write("bad.asm", "\tmov q,#1\n\tEND\n");
    writeProject(dir / "bad.zpr", {"bad.asm"});
    dir.write("broken.zpr", "not a project");
    // Exit 1 stands for a build that ran and found errors or could not read its project, 2 for a
    // wrong command line. The usage text goes to stderr, so the last case also relies on
    // runProgram capturing that stream.
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char *output;
    } cases[] = {
        {{BUILD_ZPR, dir / "bad.zpr"}, 1, "Error file"},
        {{BUILD_ZPR, dir / "broken.zpr"}, 1, "not a project file"},
        {{BUILD_ZPR, dir / "missing.zpr"}, 1, "missing.zpr"},
        {{BUILD_ZPR}, 2, "usage"},
    };
    for (const auto &c : cases) {
        const auto run = runProgram(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_TRUE(contains(run.output, c.output)) << run.output;
    }
    // A file refused as a project must be left byte for byte as it was, not saved over.
    EXPECT_EQ(suite_test::fileBytes(dir / "broken.zpr"), "not a project");
}

// A lone source built again with debug information asked for: the object
// and the hex are made again, with the map.
TEST(BuildZpr, DebugInformationAskedForLaterMakesTheOutputsAgain)
{
    // The name does not end in .zpr, so the builder takes the path for a single source, where -g
    // sets GenerateDebugInfo in the default option strings.
    suite_test::ScratchDir dir;
    const std::string source = dir.write("lone.asm", "SL\tSEGMENT CODE\n\tRSEG SL\nL:\tsjmp L\n\tEND\n");
    const auto plain = runProgram({BUILD_ZPR, source});
    // Fatal, because the later runs are judged against the outputs this one leaves behind.
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "lone.map"));
    // The source has not changed since the first run, so only the changed debug switch can be the
    // reason to assemble and link again.
    const auto debug = runProgram({BUILD_ZPR, "-g", source});
    ASSERT_EQ(debug.exitCode, 0) << debug.output;
    EXPECT_TRUE(contains(debug.output, "Assembling  lone.asm")) << debug.output;
    EXPECT_TRUE(contains(debug.output, "Linking     lone.obj")) << debug.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "lone.map"));
    // With the same switch a third time nothing is left to do, which shows that the rebuild came
    // from the change and not from -g itself.
    const auto again = runProgram({BUILD_ZPR, "-g", source});
    EXPECT_TRUE(contains(again.output, "lone.asm is up to date")) << again.output;
}
