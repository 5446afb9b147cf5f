// Builds in scratch folders with the real toolchain, checked against as31.
#include "build_fixture.h"
#include "tests/support/write_failures.h"

#include "plover51/make/build_target.h"
#include "run_program.h"
#include "toolchain/common/error_list.h"

#include <gtest/gtest.h>

using namespace plover51;
using namespace plover51_test;
using trellis::testing::runProgram;

namespace {

// Refers to FN2 without defining it, so it assembles alone but links only together with Module2.
const char *const Module1 = "\tEXTRN CODE FN2\n"
                            "PROG1\tSEGMENT CODE\n"
                            "\tRSEG PROG1\n"
                            "START:\tlcall FN2\n"
                            "\tsjmp START\n"
                            "\tEND\n";

// Takes VAL from defs.inc. With the value 5 this is the same instruction as in Flat, and it makes
// m2.asm the only module that depends on the include file.
const char *const Module2 = "#include \"defs.inc\"\n"
                            "PROG2\tSEGMENT CODE\n"
                            "\tRSEG PROG2\n"
                            "FN2:\tmov a,#VAL\n"
                            "\tret\n"
                            "\tPUBLIC FN2\n"
                            "\tEND\n";

// The same code flattened for as31 at the default CODE start.
const char *const Flat = "\t.org 256\n"
                         "START:\tlcall FN2\n"
                         "\tsjmp START\n"
                         "FN2:\tmov a,#5\n"
                         "\tret\n";

bool contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// srec_cmp finds the two hex images equal.
void expectSameImage(const std::string &ours, const std::string &as31Source, suite_test::ScratchDir &dir)
{
    dir.write("flat.asm", as31Source);
    const auto reference = runProgram({SUITE_TOOL_AS31, "flat.asm"}, dir.path().string());
    // A failed ASSERT returns from this helper only; the calling test goes on with its next line.
    ASSERT_EQ(reference.exitCode, 0) << reference.output;
    // The reference is flat.hex, which as31 leaves beside flat.asm because it runs in that folder.
    // Comparing the images and not the files' text leaves room for records that are split
    // differently.
    const auto compared = runProgram({SUITE_TOOL_SREC_CMP, ours, "-intel", dir / "flat.hex", "-intel"});
    EXPECT_EQ(compared.exitCode, 0) << compared.output;
}

// The common start of many tests: two modules and an include file in one scratch folder, with the
// project that links them.
struct TwoModules : BuildFixture {
    std::unique_ptr<CExecutableProject> p;
    TwoModules()
    {
        scratch.write("m1.asm", Module1);
        scratch.write("m2.asm", Module2);
        scratch.write("defs.inc", "VAL\tEQU\t5\n");
        p = project("p.zpr", {"m1.asm", "m2.asm"});
    }
    // Clears the pane first, so a test sees the text of the latest build alone. Build() returns
    // true even when there are errors, so the error count is handed back separately.
    int build()
    {
        host.text.clear();
        int errors = 0;
        EXPECT_TRUE(driver.Build(*p, errors, false));
        return errors;
    }
};

}  // namespace

TEST(ProjectBuild, TwoModulesLinkToAs31sImageThenStayUpToDate)
{
    TwoModules f;
    ASSERT_EQ(f.build(), 0) << f.host.text;
    EXPECT_TRUE(contains(f.host.text, "Assembling  m1.asm\n"));
    // The linker's inputs appear in module order, one to a line, with the output last.
    EXPECT_TRUE(contains(f.host.text, "Linking     m1.obj\n            m2.obj\n         -> p.hex\n"));
    EXPECT_TRUE(contains(f.host.text, "Successful build.\n"));
    expectSameImage(f.scratch / "p.hex", Flat, f.scratch);
    EXPECT_TRUE(std::filesystem::exists(f.scratch / "p.map"));
    EXPECT_EQ(f.driver.GetOutputBaseName(), f.scratch / "p.hex");
    EXPECT_EQ(BuildOutputMap(f.driver), f.scratch / "p.map");

    ASSERT_EQ(f.build(), 0);
    // The comparison is with the whole text, which proves that no step ran the second time.
    EXPECT_EQ(f.host.text,
              "m1.asm is up to date\nm2.asm is up to date\n" + f.scratch / "p.hex" +
                  " is up to date\nSuccessful build.\n");
}

TEST(ProjectBuild, TouchedIncludeRebuildsOnlyItsModule)
{
    TwoModules f;
    ASSERT_EQ(f.build(), 0) << f.host.text;
    // All the listed files get one time in the past, and the include file is one second newer. So
    // m1.asm, as old as its object, counts as up to date, while m2.obj is older than something it
    // was made from.
    const std::time_t t = std::time(nullptr) - 100;
    for (const char *file : {"m1.asm", "m2.asm", "m1.obj", "m2.obj", "p.hex", "p.map"})
        setTime(f.scratch / file, t);
    setTime(f.scratch / "defs.inc", t + 1);
    ASSERT_EQ(f.build(), 0) << f.host.text;
    EXPECT_TRUE(contains(f.host.text, "m1.asm is up to date\nAssembling  m2.asm\n")) << f.host.text;
    // One new object is enough to link again, and the link takes the untouched m1.obj as well.
    EXPECT_TRUE(contains(f.host.text, "Linking     m1.obj\n"));
}

// A link without debug information leaves no map of an earlier link for
// the debugger to take.
TEST(ProjectBuild, ALinkWithoutDebugInformationLeavesNoOlderMap)
{
    TwoModules f;
    ASSERT_EQ(f.build(), 0) << f.host.text;
    ASSERT_TRUE(std::filesystem::exists(f.scratch / "p.map"));
    // Replaces the whole string, so the include folder has to be given again beside the
    // switched-off debug information.
    f.p->asmOptions() = "AsmIncludeDirectory   str \"" + f.projectHost.include + "\"\nGenerateDebugInfo     int 0\n";
    ASSERT_EQ(f.build(), 0) << f.host.text;
    // Shows that the link really ran; without it the missing map would prove nothing about
    // linking.
    EXPECT_TRUE(contains(f.host.text, "Linking     m1.obj\n")) << f.host.text;
    EXPECT_FALSE(std::filesystem::exists(f.scratch / "p.map"));
}

// An output made with other options than today's is out of date: each
// option the step runs with, and only those, makes it again.
TEST(ProjectBuild, ChangedOptionsRebuildWhatTheyChange)
{
    TwoModules f;
    const std::string include = "AsmIncludeDirectory   str \"" + f.projectHost.include + "\"\n";
    // Starts with debug information off and no list file, so the files that the cases below expect
    // cannot be left from this first build.
    f.p->asmOptions() = include + "GenerateDebugInfo     int 0\n";
    ASSERT_EQ(f.build(), 0) << f.host.text;
    EXPECT_FALSE(std::filesystem::exists(f.scratch / "m1.lst"));
    EXPECT_FALSE(std::filesystem::exists(f.scratch / "p.map"));
    // The division binds before the additions, so the scratch path of p.hex is formed first and
    // then joined to the text.
    const std::string allUpToDate = "m1.asm is up to date\nm2.asm is up to date\n" + f.scratch / "p.hex" +
        " is up to date\nSuccessful build.\n";
    ASSERT_EQ(f.build(), 0);
    EXPECT_EQ(f.host.text, allUpToDate);

    // The cases build on each other: each adds or changes one option of the case before, so that
    // option alone explains what runs again. The CODE start, for example, is used by the linker
    // only, hence no assembling but a new link.
    const struct {
        const char *what;
        const char *options;
        bool assembles, links;
        const char *made;  // a file the new options make
    } cases[] = {
        {"list file", "GenerateDebugInfo     int 0\nGenerateListFile      int 1\n", true, true, "m1.lst"},
        {"debug information", "GenerateDebugInfo     int 1\nGenerateListFile      int 1\n", true, true, "p.map"},
        {"CODE start", "GenerateDebugInfo     int 1\nGenerateListFile      int 1\nCode                  hex 0x200\n",
         false, true, nullptr},
        {"entry address, which no step takes",
         "GenerateDebugInfo     int 1\nGenerateListFile      int 1\nCode                  hex 0x200\n"
         "Entry                 hex 0x300\n",
         false, false, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        f.p->asmOptions() = include + c.options;
        ASSERT_EQ(f.build(), 0) << f.host.text;
        EXPECT_EQ(contains(f.host.text, "Assembling  m1.asm\n"), c.assembles) << f.host.text;
        EXPECT_EQ(contains(f.host.text, "Assembling  m2.asm\n"), c.assembles) << f.host.text;
        EXPECT_EQ(contains(f.host.text, "Linking     m1.obj\n"), c.links) << f.host.text;
        if (c.made != nullptr) {
            EXPECT_TRUE(std::filesystem::exists(f.scratch / c.made));
        }
        // The same options a second time must run nothing. This fails if a step does not record
        // the options it has just used.
        ASSERT_EQ(f.build(), 0);
        EXPECT_EQ(f.host.text, allUpToDate);
    }
    // The map has the lines of both modules; the image starts at 0x200.
    EXPECT_GT(std::filesystem::file_size(f.scratch / "p.map"), 0u);
    // The option gives the start as hex 0x200, while the flat source has it in decimal: 256
    // becomes 512.
    std::string at512 = Flat;
    at512.replace(at512.find("256"), 3, "512");
    expectSameImage(f.scratch / "p.hex", at512, f.scratch);
}

// Objects are shared by projects: one made by another project's build, with
// its options, is made again.
TEST(ProjectBuild, AnObjectRewrittenByAnotherProjectIsMadeAgain)
{
    TwoModules f;
    ASSERT_EQ(f.build(), 0) << f.host.text;
    // The second project lies in the same folder and lists the same sources, so its build
    // overwrites m1.obj and m2.obj.
    auto other = f.project("q.zpr", {"m1.asm", "m2.asm"});
    other->asmOptions() = "AsmIncludeDirectory   str \"" + f.projectHost.include + "\"\n";
    int errors = 0;
    ASSERT_TRUE(f.driver.Build(*other, errors, false));
    ASSERT_EQ(errors, 0) << f.host.text;
    ASSERT_EQ(f.build(), 0);
    // By file times alone the fresh m1.obj would pass as up to date; the records are what give it
    // away.
    EXPECT_TRUE(contains(f.host.text, "Assembling  m1.asm\n")) << f.host.text;
    EXPECT_TRUE(contains(f.host.text, "Linking     m1.obj\n")) << f.host.text;
    // The records are a file beside the project, gone with its Clean.
    EXPECT_TRUE(std::filesystem::exists(f.scratch / "p.zbs"));
    f.driver.Clean(*f.p);
    EXPECT_FALSE(std::filesystem::exists(f.scratch / "p.zbs"));
}

TEST(ProjectBuild, LinkErrorsShowTheLinkersErrorFile)
{
    BuildFixture f;
    f.scratch.write("m1.asm", Module1);
    auto p = f.project("lone.zpr", {"m1.asm"});
    int errors = 0;
    ASSERT_TRUE(f.driver.Build(*p, errors, false));
    // The single error is FN2, which no module of this project defines. Build() still returns
    // true, because the build ran to its end.
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(contains(f.host.text, "1 linker error found.  Generating error file...\n"));
    // The linker's error file is named after the project, lone.err, and not after the module.
    EXPECT_EQ(f.host.errorFiles, std::vector<std::string>{f.scratch / "lone.err"});
    EXPECT_EQ(f.prompter.messageTexts(), std::vector<std::string>{"1 error found"});
}

// The linker cannot write its error file (a folder has its name): the
// Build pane says so and why, and no error file is shown.
TEST(ProjectBuild, ALinkWhoseErrorFileCannotBeWrittenSaysWhy)
{
    BuildFixture f;
    f.scratch.write("m1.asm", Module1);
    // A folder of that name keeps the linker from creating the file, whatever rights the test runs
    // with.
    std::filesystem::create_directories(f.scratch / "lone.err");
    auto p = f.project("lone.zpr", {"m1.asm"});
    int errors = 0;
    ASSERT_TRUE(f.driver.Build(*p, errors, false));
    // The error file that could not be written counts as the link's second.
    EXPECT_EQ(errors, 2);
    EXPECT_TRUE(contains(f.host.text, "2 linker errors found\nCannot write the linker's "
                                      "error file " +
                                          f.scratch / "lone.err" + ": Is a directory\n"))
        << f.host.text;
    EXPECT_TRUE(f.host.errorFiles.empty());
}

// The modified modules are saved first; one whose changes cannot be saved
// is not built from its old copy on disk: the build stops.
TEST(ProjectBuild, AModuleThatCannotBeSavedStopsTheBuild)
{
    // A module document whose save succeeds or fails on request. After a failed save it stays
    // modified, as an editor's document would.
    struct Document : ModuleDocument {
        bool saves = true;
        bool modified = true;
        bool IsModified() const override { return modified; }
        // The comma expression first updates the modified flag and then returns saves.
        bool Save(const std::string &) override { return modified = !saves, saves; }
        void Close() override {}
    };
    TwoModules f;
    Document saved, failing;
    failing.saves = false;
    f.p->modules()[0]->setDocument(&saved);
    f.p->modules()[1]->setDocument(&failing);
    f.prompter.answer(platform::Answer::Yes);
    int errors = 0;
    // False together with -1 means that the build was stopped, in contrast to a true result with a
    // count of errors.
    EXPECT_FALSE(f.driver.Build(*f.p, errors, false));
    EXPECT_EQ(errors, -1);
    // The first module was saved before the second one failed, and that save stands.
    EXPECT_FALSE(saved.modified);
    EXPECT_EQ(f.host.text, "m2.asm could not be saved: not built\n");
    // Even the module that was saved is not assembled: saving the modules comes before the first
    // build step.
    EXPECT_FALSE(std::filesystem::exists(f.scratch / "m1.obj"));
    EXPECT_FALSE(std::filesystem::exists(f.scratch / "p.hex"));
    // Only the question: the failed save has said why itself.
    EXPECT_EQ(f.prompter.messageTexts().size(), 1u);
}

TEST(ProjectBuild, FirstModuleWithErrorsStopsTheBuild)
{
    BuildFixture f;
    // There is no register q, so this line cannot be assembled. The file is listed first, and
    // m2.asm is sound, so a missing m2.obj can only come from the stop.
    f.scratch.write("bad.asm", "\tmov q,#1\n\tEND\n");
    f.scratch.write("m2.asm", Module2);
    f.scratch.write("defs.inc", "VAL\tEQU\t5\n");
    auto p = f.project("p.zpr", {"bad.asm", "m2.asm"});
    int errors = 0;
    ASSERT_TRUE(f.driver.Build(*p, errors, false));
    // How many errors one bad line gives is left open.
    EXPECT_GT(errors, 0);
    EXPECT_EQ(f.host.errorFiles, std::vector<std::string>{f.scratch / "bad.err"});
    EXPECT_FALSE(std::filesystem::exists(f.scratch / "m2.obj"));
    EXPECT_FALSE(std::filesystem::exists(f.scratch / "p.hex"));
}

// An error file that cannot be written: the Build pane says why.
TEST(ProjectBuild, AnErrorFileThatCannotBeWrittenIsSaidInTheBuildPane)
{
    BuildFixture f;
    std::string source;
    // Fifty bad lines make the error list outgrow the limit set below, while the source itself is
    // only about 550 bytes.
    for (int i = 0; i < 50; ++i)
        source += "\tmov q,#" + std::to_string(i) + "\n";
    f.scratch.write("bad.asm", source + "\tEND\n");
    auto p = f.project("p.zpr", {"bad.asm"});
    int errors = 0;
    {
        // Room for the preprocessed copies, not for the error file.
        suite_test::FileSizeLimit full(2000);
        // The limit covers the build alone; the source was written before it.
        ASSERT_TRUE(f.driver.Build(*p, errors, false));
    }
    // Fifty bad lines, and one more for the error file that could not be written.
    EXPECT_EQ(errors, 51);
    EXPECT_FALSE(std::filesystem::exists(f.scratch / "bad.err"));
    EXPECT_TRUE(f.host.errorFiles.empty());
    EXPECT_TRUE(contains(f.host.text, "Error : cannot write \"" + (f.scratch / "bad.err") + "\": File too large...\n"))
        << f.host.text;
}

TEST(ProjectBuild, CModuleGivesAClickableError)
{
    BuildFixture f;
    const std::string source = f.scratch.write("main.c", "void main(void) {}\n");
    auto p = f.project("p.zpr", {"main.c"});
    int errors = 0;
    ASSERT_TRUE(f.driver.Build(*p, errors, false));
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(contains(f.host.text, "Compiling   main.c\n"));
    ASSERT_EQ(f.host.errorFiles, std::vector<std::string>{f.scratch / "main.err"});
    // Parses the file with the toolchain's own reader of quoted error lines, so the format is
    // checked along with the content.
    const auto lines = toolchain::parseQuotedErrorLines(suite_test::fileBytes(f.scratch / "main.err").value_or(""));
    // Has to be an assertion, since the next checks index the first line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].file, source);
    EXPECT_EQ(lines[0].line, 1);
    EXPECT_EQ(lines[0].message, "C compiler not available");
}

TEST(ProjectBuild, MakeLibraryThenTheLinkerPullsOnlyTheNeededModule)
{
    BuildFixture f;
    f.scratch.write("lib1.asm", "L1\tSEGMENT CODE\n\tRSEG L1\nFN1:\tmov a,#1\n\tret\n\tPUBLIC FN1\n\tEND\n");
    f.scratch.write("lib2.asm", "L2\tSEGMENT CODE\n\tRSEG L2\nFN2:\tmov a,#2\n\tret\n\tPUBLIC FN2\n\tEND\n");
    auto library = f.project("tools.zpr", {"lib1.asm", "lib2.asm"});
    int errors = 0;
    // The last argument asks for a library instead of a linked program.
    ASSERT_TRUE(f.driver.Build(*library, errors, true));
    ASSERT_EQ(errors, 0) << f.host.text;
    EXPECT_TRUE(contains(f.host.text, "         -> tools.lib\n"));

    // Calls FN1 but not FN2, so just one of the library's two modules is needed.
    f.scratch.write("main.asm",
                    "\tEXTRN CODE FN1\nM\tSEGMENT CODE\n\tRSEG M\nSTART:\tlcall FN1\n\tsjmp START\n\tEND\n");
    auto program = f.project("prog.zpr", {"main.asm", "tools.lib"});
    ASSERT_TRUE(f.driver.Build(*program, errors, false));
    ASSERT_EQ(errors, 0) << f.host.text;
    // The reference has eight bytes: 3 for lcall, 2 for sjmp, 2 for mov and 1 for ret. Had lib2
    // been linked too, its three bytes would make the images differ.
    expectSameImage(f.scratch / "prog.hex", "\t.org 256\nSTART:\tlcall FN1\n\tsjmp START\nFN1:\tmov a,#1\n\tret\n",
                    f.scratch);
}

TEST(ProjectBuild, StartupObjectsOfCProjects)
{
    // UseXDATA chooses the pair of start-up files: 0 takes ci51.obj and looks for ci0.src, 1 takes
    // c51.obj and c0. A project that lists the start-up source itself gets no message about a
    // missing one.
    const struct {
        const char *what;
        int useXdata;
        bool ownStartup;
        const char *linked;
        const char *message;
    } cases[] = {
        {"internal data, no start-up source", 0, false, "Linking     ci51.obj\n            main.obj\n",
         "Unable to locate startup file ci0.src in"},
        {"the project's own start-up", 1, true, "Linking     c51.obj\n            c0.obj\n            main.obj\n", ""},
    };
    for (const auto &c : cases) {
        BuildFixture f;
        // A new fixture for each case, so that neither objects nor message boxes carry over.
        auto p = c.ownStartup ? f.project("p.zpr", {"c0.src", "main.c"}) : f.project("p.zpr", {"main.c"});
        // Appended, so the options the fixture gave the project stay in force.
        p->cOptions() += "UseXDATA              int " + std::to_string(c.useXdata) + "\n";
        if (c.ownStartup)
            f.scratch.write("c0.src", suite_test::fileBytes(std::string(SUITE_BINARY_DIR) + "/Include/c0.src").value_or(""));
        int errors = 0;
        // Calls the link step directly, because a full build would stop at main.c. The error count
        // is not checked: there is no main.obj to link.
        ASSERT_TRUE(f.driver.LinkProject(p.get(), errors, false));
        EXPECT_TRUE(contains(f.host.text, c.linked)) << c.what << "\n" << f.host.text;
        const std::vector<std::string> boxes = f.prompter.messageTexts();
        if (*c.message != '\0') {
            ASSERT_EQ(boxes.size(), 1u) << c.what;
            EXPECT_TRUE(contains(boxes[0], c.message)) << boxes[0];
        } else {
            EXPECT_TRUE(boxes.empty()) << c.what;
            // The object exists although no build was run, so the link step assembled the
            // project's start-up source itself.
            EXPECT_TRUE(std::filesystem::exists(f.scratch / "c0.obj"));
        }
    }
}

TEST(SingleFileBuild, OlderChainMatchesAs31)
{
    BuildFixture f;
    // Has to be set before the build, since the driver's settings decide which tool chain runs.
    f.driver.settings().toolChain = 1;
    const std::string source = f.scratch.write("t.asm", "\torg\t0\nSTART:\tmov a,#5\n\tsjmp START\n\tend\n");
    int errors = 0;
    ASSERT_TRUE(f.driver.BuildSingleFile(source, errors));
    EXPECT_EQ(errors, 0);
    // This tool chain's line has one blank and the full path, unlike the padded column and short
    // name in a project build.
    EXPECT_TRUE(contains(f.host.text, "Assembling " + source + "\nNo errors found\n")) << f.host.text;
    EXPECT_EQ(BuildOutputHex(f.driver), f.scratch / "t.hex");
    expectSameImage(f.scratch / "t.hex", "\t.org\t0\nSTART:\tmov a,#5\n\tsjmp START\n", f.scratch);

    const std::string bad = f.scratch.write("bad.asm", "\tmov q,#5\n\tmov r9,a\n\tend\n");
    ASSERT_TRUE(f.driver.BuildSingleFile(bad, errors));
    // The same errors variable held 0 from the first build; the count of 2 replaces it, one for
    // each bad line.
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(f.host.errorFiles, std::vector<std::string>{f.scratch / "bad.err"});
    const auto lines = toolchain::parseQuotedErrorLines(suite_test::fileBytes(f.scratch / "bad.err").value_or(""));
    EXPECT_EQ(lines.size(), 2u);
}

// The older tool chain's error file cannot be written: the Build pane says
// why, and the run is not taken for a clean one.
TEST(SingleFileBuild, OlderChainErrorFileThatCannotBeWrittenIsSaid)
{
    BuildFixture f;
    f.driver.settings().toolChain = 1;
    std::string source;
    // The source comes to 540 bytes, and the error list for its fifty bad lines exceeds the 1000
    // allowed below.
    for (int i = 0; i < 50; ++i)
        source += "\tmov q,#" + std::to_string(i) + "\n";
    const std::string bad = f.scratch.write("bad.asm", source);
    int errors = 0;
    {
        suite_test::FileSizeLimit full(1000);
        ASSERT_TRUE(f.driver.BuildSingleFile(bad, errors));
    }
    // Here the count is 1 and not 51 as in the project build: the fifty bad lines are not added to
    // the failure to write.
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(std::filesystem::exists(f.scratch / "bad.err"));
    EXPECT_TRUE(f.host.errorFiles.empty());
    EXPECT_TRUE(contains(f.host.text, "cannot write \"" + (f.scratch / "bad.err") + "\": File too large\n"))
        << f.host.text;
}

TEST(SingleFileBuild, LoneFileBesideARealProjectLeavesIt)
{
    BuildFixture f;
    const std::string real = "a real project file, not ours";
    // Takes the name that a project made for X.asm would have. Its content is not a project, so
    // reading or replacing it would show.
    f.scratch.write("X.zpr", real);
    const std::string source = f.scratch.write("X.asm", Module2);
    f.scratch.write("defs.inc", "VAL\tEQU\t5\n");
    // The result is the error count, so 0 means the lone file was built.
    EXPECT_EQ(BuildLoneFile(f.driver, source, f.projectHost, true, false), 0) << f.host.text;
    EXPECT_TRUE(std::filesystem::exists(f.scratch / "X.hex"));
    EXPECT_EQ(BuildOutputHex(f.driver), f.scratch / "X.hex");
    // Compares the content and not just the presence, which would also hold for a file written
    // anew.
    EXPECT_EQ(suite_test::fileBytes(f.scratch / "X.zpr"), real);
}

TEST(SingleFileBuild, SaveQuestionBeforeTheBuild)
{
    // A result of -1 goes with nothing built, both for Cancel and for a failed save. No is not a
    // refusal to build: it builds the older text on disk.
    const struct {
        const char *what;
        platform::Answer answer;
        bool saveFails;
        int result;
        bool built;
    } cases[] = {
        {"cancel", platform::Answer::Cancel, false, -1, false},
        {"the save fails", platform::Answer::Yes, true, -1, false},
        {"saved", platform::Answer::Yes, false, 0, true},
        {"the file on disk", platform::Answer::No, false, 0, true},
    };
    for (const auto &c : cases) {
        BuildFixture f;
        const std::string source = f.scratch.write("s.asm", "S\tSEGMENT CODE\n\tRSEG S\n\tret\n\tEND\n");
        bool saved = false;
        // The source is given as modified, which is what brings up the question. The callback
        // stands for the editor's save and reports failure when the case asks for it.
        const ActiveSource active{source, true, [&] { return saved = true, !c.saveFails; }};
        f.prompter.answer(c.answer);
        // With a null project the active source is built on its own.
        EXPECT_EQ(BuildActiveTarget(f.driver, nullptr, &active, f.projectHost, false, false), c.result) << c.what;
        EXPECT_EQ(std::filesystem::exists(f.scratch / "s.obj"), c.built) << c.what;
    }
}

TEST(Preprocessor, CopiesByExtension)
{
    BuildFixture f;
    // The copy's extension depends on the source's: the header gives .xh, the assembly file .xas
    // and the text file .xsf.
    const struct {
        const char *source, *copy;
    } cases[] = {{"a.h", "a.xh"}, {"n.txt", "n.xsf"}, {"m.asm", "m.xas"}};
    for (const auto &c : cases) {
        const std::string source = f.scratch.write(c.source, "#define X 1\nX\n");
        std::string output;
        EXPECT_EQ(f.driver.RunPreprocessor(source, output), 0) << c.source;
        // The path comes back through the output argument, while the return value carries the
        // result.
        EXPECT_EQ(output, f.scratch / c.copy);
        EXPECT_TRUE(std::filesystem::exists(output)) << c.copy;
    }
}

TEST(Preprocessor, ACopyThatCannotBeWrittenIsSaidAndNoOlderOneStays)
{
    BuildFixture f;
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "MOV A,#" + std::to_string(i) + "\n";
    const std::string source = f.scratch.write("m.asm", text);
    std::string output;
    // The copy's place is taken by a folder.
    std::filesystem::create_directory(f.scratch / "m.xas");
    // The exact code is left open here; the reason is checked in the message box.
    EXPECT_NE(f.driver.RunPreprocessor(source, output), 0);
    ASSERT_EQ(f.prompter.messageTexts().size(), 1u);
    EXPECT_EQ(f.prompter.messageTexts()[0], "The preprocessor's output cannot be written:\r\ncannot write \"" +
                                                (f.scratch / "m.xas") + "\": Is a directory");
    // The folder has to go, or the older copy below could not be written under that name.
    std::filesystem::remove(f.scratch / "m.xas");

    // The preprocessor cannot write its own files: an older copy goes.
    f.scratch.write("m.xas", "older copy");
    int result = 0;
    {
        // The source is 990 bytes, far over this limit. Both it and the older copy were written
        // before the limit applies.
        suite_test::FileSizeLimit full(100);
        result = f.driver.RunPreprocessor(source, output);
    }
    EXPECT_EQ(result, -2016);
    // Were the older copy kept, it could be taken for the output of this failed run.
    EXPECT_FALSE(std::filesystem::exists(f.scratch / "m.xas"));
    // The boxes add up over the test: one from the blocked folder and one from this run.
    ASSERT_EQ(f.prompter.messageTexts().size(), 2u);
    EXPECT_EQ(f.prompter.messageTexts()[1].rfind(
                  "The preprocessor's output cannot be written:\r\ncannot write \"mendle.xsf\": File too large", 0),
              0u)
        << f.prompter.messageTexts()[1];
    EXPECT_TRUE(f.host.errorFiles.empty());
}
