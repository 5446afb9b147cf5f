// The run: its messages, the two passes, the include stack, the output
// names and the failures.

#include "assemble_fixture.h"

#include "tests/support/write_failures.h"
#include "toolchain/tovan51/tovan51.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tovan51::testing {
namespace {

namespace fs = std::filesystem;

TEST(Tovan51Passes, ForwardReferenceIsResolvedInPassTwo)
{
    // The sjmp takes addresses 0 and 1, the nop is at 2 and the label at 3. The offset counts from
    // the next instruction, so it is 3 - 2 = 1. Pass one only prints a note about the operand; it
    // is not an error yet.
    ScratchDir dir;
    Assembly run = assemble(dir, "\tsjmp later\n\tnop\nlater:\tnop\n");
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.messages,
              "Assembling file " + dir.file("prog.asm") +
                  "\r\npass 1\r\n- - - Unresolved operand(s) during pass 1\r\n"
                  "\r\n3 lines of source code read\r\n\r\npass 2\r\n");
    EXPECT_EQ(bytesAt(run, 0, 2), (std::vector<std::uint8_t>{0x80, 0x01}));
}

TEST(Tovan51Passes, UndefinedLabelCountsOneErrorInPassTwo)
{
    ScratchDir dir;
    // Pass one cannot tell an undefined label from one defined further down, so the error is
    // counted in pass two only and the message for the first pass must not appear.
    Assembly run = assemble(dir, "\tnop\n\tljmp nowhere\n");
    EXPECT_EQ(run.result, 1);
    EXPECT_NE(run.messages.find("\r\n1 error(s) encountered in second pass\r\n"), std::string::npos);
    EXPECT_EQ(run.messages.find("first pass"), std::string::npos);
    EXPECT_EQ(run.err, "1 error(s) encountered\r\n\r\n" + dir.file("prog.asm") + "\t2\tUnresolved Operand(s)\r\n");
}

TEST(Tovan51Passes, ErrorsOfPassOneAreCountedThereAndInTheTotal)
{
    // The push without an operand is already wrong in pass one, the unknown label only in pass
    // two. The second count is the total of 2, so the push is not counted again when pass two
    // reads it.
    Assembly run = assemble("\tpush\n\tljmp nowhere\n");
    EXPECT_EQ(run.result, 2);
    EXPECT_NE(run.messages.find("\r\n1 error(s) encountered in first pass\r\n"), std::string::npos);
    EXPECT_NE(run.messages.find("\r\n2 error(s) encountered in second pass\r\n"), std::string::npos);
}

TEST(Tovan51Passes, EmptySourceGeneratesNoCode)
{
    ScratchDir dir;
    // With neither code nor directives the hex file is created but stays empty, without even an
    // end record. A single equ, as in the next test, is enough to bring the end record and drop
    // the warning.
    Assembly run = assemble(dir, "; nothing but a comment\n\n");
    EXPECT_EQ(run.result, 0);
    EXPECT_NE(run.messages.find("Warning : no code generated\r\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir.file("prog.hex")));
    EXPECT_EQ(run.hex, "");
    EXPECT_EQ(run.err, "0 error(s) encountered\r\n\r\n");
    EXPECT_EQ(run.map, "");
}

TEST(Tovan51Passes, DirectivesAloneGiveOnlyTheEndRecord)
{
    Assembly run = assemble("x equ 5\n");
    EXPECT_EQ(run.hex, ":00000001FF\r\n");
    EXPECT_EQ(run.messages.find("Warning"), std::string::npos);
}

TEST(Tovan51Names, ComeFromThePathGiven)
{
    ScratchDir dir;
    dir.write("prog.asm", "\tnop\n");
    dir.write("other.src", "\tnop\n");
    // The first two spellings name the same source: a path without an extension gets .asm. The
    // outputs replace the extension, whatever it was, and stand beside the source.
    for (const std::string &given : {dir.file("prog"), dir.file("prog.asm"), dir.file("other.src")}) {
        Assembly run = assemblePath(given);
        EXPECT_EQ(run.result, 0) << given;
    }
    for (const char *output : {"prog.hex", "prog.err", "prog.map", "other.hex", "other.err", "other.map"})
        EXPECT_TRUE(fs::exists(dir.file(output))) << output;
}

TEST(Tovan51Names, ADotInAFolderNameDoesNotCutThePath)
{
    ScratchDir dir;
    // The only dot is in the folder's name. Cutting the path at the last dot would look for the
    // source, and put the outputs, under the name v1.
    dir.write("v1.2/prog.asm", "\tnop\n");
    Assembly run = assemblePath(dir.file("v1.2/prog"));
    EXPECT_EQ(run.result, 0) << run.messages;
    EXPECT_TRUE(fs::exists(dir.file("v1.2/prog.hex")));
    EXPECT_FALSE(fs::exists(dir.file("v1.hex")));
}

TEST(Tovan51Failures, MissingSourceIsReportedAndNothingIsWritten)
{
    ScratchDir dir;
    Assembly run = assemblePath(dir.file("absent"));
    EXPECT_EQ(run.result, -2);
    EXPECT_NE(run.messages.find("Unable to Open File: " + dir.file("absent.asm") + "\r\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.file("absent.hex")));
}

TEST(Tovan51Failures, OutputThatCannotBeCreatedIsReported)
{
    ScratchDir dir;
    // A folder of the same name keeps the error file from being created, whatever rights the user
    // running the test has.
    fs::create_directory(dir.file("prog.err"));
    Assembly run = assemble(dir, "\tnop\n");
    EXPECT_EQ(run.result, -2);
    EXPECT_NE(run.messages.find("Unable to Open File: " + dir.file("prog.err") + "\r\n"), std::string::npos);
}

// Files that cannot be written whole are errors, said and listed in the
// error file; no older file of their name is left to pass for a result.
TEST(Tovan51Failures, OutputThatCannotBeWrittenIsNotASuccess)
{
    ScratchDir dir;
    std::string source;
    for (int i = 0; i < 200; ++i)
        source += "\tnop\n";
    // This first run succeeds and leaves complete hex and map files behind, which the failing run
    // must remove. The added instruction makes the source differ from what those files describe.
    ASSERT_EQ(assemble(dir, source).result, 0);
    dir.write("prog.asm", source + "\tinc a\n");
    Assembly run;
    {
        // Room for the error file, not for the hex and map files.
        suite_test::FileSizeLimit full(500);
        // 201 bytes of code need 12 full hex records of 45 characters each, 540 in all without the
        // rest, so the hex file passes the 500-byte limit. The map, with a line for each
        // instruction, passes it by far.
        run = assemblePath(dir.file("prog.asm"));
    }
    // The source itself has no errors; the two failed files alone make up the result.
    EXPECT_EQ(run.result, 2);
    const std::string hexFailure = "cannot write \"" + dir.file("prog.hex") + "\": File too large; the older file was removed";
    const std::string mapFailure = "cannot write \"" + dir.file("prog.map") + "\": File too large; the older file was removed";
    EXPECT_NE(run.messages.find(hexFailure + "\r\n"), std::string::npos) << run.messages;
    EXPECT_NE(run.messages.find(mapFailure + "\r\n"), std::string::npos) << run.messages;
    EXPECT_FALSE(fs::exists(dir.file("prog.hex")));
    EXPECT_FALSE(fs::exists(dir.file("prog.map")));
    EXPECT_EQ(run.err.rfind("2 error(s) encountered\r\n", 0), 0u) << run.err;
    EXPECT_EQ(errorLines(run), (std::vector<std::string>{dir.file("prog.asm") + "\t0\t" + hexFailure,
                                                         dir.file("prog.asm") + "\t0\t" + mapFailure}));
    // Just the source and the error file remain, so no partly written or temporary file may be
    // left in the folder either.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 2);
}

TEST(Tovan51Failures, NullPathAndNullCallbackAreSafe)
{
    // Without a path there is nothing to open, hence the result for a failed run. Without a
    // callback the run still goes through and returns its error count, here 1 for the push.
    EXPECT_EQ(Tovan51v1Assemble(0, nullptr, nullptr), -2);
    ScratchDir dir;
    dir.write("prog.asm", "\tpush\n");
    EXPECT_EQ(Tovan51v1Assemble(0, dir.file("prog.asm").c_str(), nullptr), 1);
}

class Tovan51Includes : public ::testing::Test {
protected:
    // Includes name their files relative to the current folder, as the
    // IDE leaves it at the source's folder.
    Tovan51Includes() : previous_(fs::current_path()) { fs::current_path(dir.path()); }
    // The body runs before the members are destroyed, so the process has left the scratch folder
    // by the time dir's own destructor runs.
    ~Tovan51Includes() override { fs::current_path(previous_); }

    ScratchDir dir;

private:
    fs::path previous_;
};

TEST_F(Tovan51Includes, ReadingGoesOnInTheIncluderWithLinesCountedPerFile)
{
    dir.write("inc/defs.inc", "two equ 2\n\n\tmov a,#two\nx frob\n");
    // The backslash and the capitals must still find inc/defs.inc, and the messages and the map
    // show the path as found, not as written.
    dir.write("prog.asm", "\tnop\n#include inc\\DEFS.INC\n\tinc a\n\tpush\n");
    Assembly run = assemblePath("prog.asm");
    EXPECT_EQ(run.result, 2);
    EXPECT_EQ(bytesAt(run, 0, 4), (std::vector<std::uint8_t>{0x00, 0x74, 0x02, 0x04}));
    EXPECT_EQ(errorLines(run),
              (std::vector<std::string>{"inc/defs.inc\t4\tIllegal Op Code", "prog.asm\t4\tOperand Expected"}));
    EXPECT_EQ(run.map,
              "#prog.asm\r\n0000  000001\r\n#inc/defs.inc\r\n0001  000003\r\n"
              "#prog.asm\r\n0003  000003\r\n0004  000004\r\n");
    EXPECT_NE(run.messages.find("\r\n8 lines of source code read\r\n"), std::string::npos);
}

TEST_F(Tovan51Includes, SixteenFilesMayBeOpenAtOnce)
{
    // prog.asm includes n1.inc, which includes n2.inc, and so on.
    auto chain = [&](int depth) {
        for (int i = 1; i < depth; ++i)
            dir.write("n" + std::to_string(i) + ".inc", "\tnop\n#include n" + std::to_string(i + 1) + ".inc\n");
        dir.write("n" + std::to_string(depth) + ".inc", "\tnop\n");
        dir.write("prog.asm", "#include n1.inc\n");
    };
    chain(15);
    Assembly full = assemblePath("prog.asm");
    EXPECT_EQ(full.result, 0) << full.err;
    EXPECT_EQ(full.image.size(), 15u);

    chain(16);
    Assembly over = assemblePath("prog.asm");
    EXPECT_EQ(errorLines(over), (std::vector<std::string>{"n15.inc\t2\tIllegal Operand"}));
}

TEST_F(Tovan51Includes, ReopeningAnOpenFileStopsTheRun)
{
    // The inner include spells the path differently, so comparing the names as text would miss
    // that it is the same file. The run ends within pass one: only the nop before the include is
    // in the image, and neither inc a nor dec a is reached.
    dir.write("loop.inc", "\tnop\n#include ./loop.inc\n\tinc a\n");
    dir.write("prog.asm", "#include loop.inc\n\tdec a\n");
    Assembly run = assemblePath("prog.asm");
    EXPECT_EQ(run.result, 1);
    EXPECT_NE(run.messages.find("\r\n******* Critical Error *******\r\nattempt to re-open ./loop.inc\r\n"
                                "program terminates...\r\n"),
              std::string::npos);
    EXPECT_EQ(run.messages.find("pass 2"), std::string::npos);
    EXPECT_EQ(errorLines(run), (std::vector<std::string>{"loop.inc\t2\tattempt to re-open ./loop.inc"}));
    EXPECT_EQ(run.image.size(), 1u);
}

TEST_F(Tovan51Includes, OnlyRegularFilesAreRead)
{
    // /dev/zero never ends and a FIFO without a writer never answers: each
    // is refused at once, as a file that cannot be opened.
    ASSERT_EQ(::mkfifo("pipe.inc", 0600), 0);
    ASSERT_EQ(::mkfifo("pipe.asm", 0600), 0);
    // The third include names a folder, created just below. All three are refused with an error on
    // their own line, and the nop after them is still assembled.
    dir.write("prog.asm", "#include /dev/zero\n#include pipe.inc\n#include inc\n\tnop\n");
    fs::create_directory(dir.path() / "inc");
    Assembly run = assemblePath("prog.asm");
    EXPECT_EQ(run.result, 3);
    EXPECT_EQ(errorLines(run),
              (std::vector<std::string>{"prog.asm\t1\tIllegal Operand", "prog.asm\t2\tIllegal Operand",
                                        "prog.asm\t3\tIllegal Operand"}));
    EXPECT_EQ(run.image.size(), 1u);

    // As the main source, a FIFO leaves nothing to assemble, so the whole run fails with -2
    // instead of counting an error.
    Assembly fifo = assemblePath("pipe.asm");
    EXPECT_EQ(fifo.result, -2);
    EXPECT_NE(fifo.messages.find("Unable to Open File: pipe.asm\r\n"), std::string::npos);
}

TEST_F(Tovan51Includes, TheSameFileMayBeIncludedTwiceInTurn)
{
    dir.write("one.inc", "\tnop\n");
    // The first include is closed before the second opens the file again, so only files still open
    // may count as re-opened.
    dir.write("prog.asm", "#include one.inc\n#include one.inc\n");
    Assembly run = assemblePath("prog.asm");
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.image.size(), 2u);
}

TEST(Tovan51Mends, ALongLineKeepsItsLineNumber)
{
    // The comment runs past 255 characters into what would look like code.
    std::string comment = "; " + std::string(260, '-');
    comment.replace(255, 12, "\tlcall 1234h");
    ScratchDir dir;
    Assembly run = assemble(dir, comment + "\n\tnop\n\tpush\n");
    EXPECT_EQ(run.image.size(), 3u);
    EXPECT_EQ(errorLines(run), (std::vector<std::string>{dir.file("prog.asm") + "\t3\tOperand Expected"}));
    EXPECT_NE(run.messages.find("\r\n3 lines of source code read\r\n"), std::string::npos);
}

TEST(Tovan51Mends, AnOriginUnknownInPassOneIsReported)
{
    ScratchDir dir;
    // The org sets the addresses of what follows, so its value is needed in pass one, where start
    // is not yet defined. Pass two does know the value, but the error must be reported all the
    // same.
    Assembly run = assemble(dir, "\torg start\n\tnop\nstart equ 100h\n");
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(errorLines(run), (std::vector<std::string>{dir.file("prog.asm") + "\t1\tUnresolved Operand(s)"}));
}

}  // namespace
}  // namespace tovan51::testing
