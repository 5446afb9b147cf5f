// Limits of the preprocessor: the tables and buffers that input could
// overrun, the run-ending codes and the names that cannot be written.

#include "run_helper.h"
#include "tests/support/write_failures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

std::string repeat(const std::string &text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Whatever the length of the file against 512-byte blocks, a last line
// "#endif" without a newline closes its conditional.
TEST(MendleLimits, LastLineWithoutNewlineIsADirectiveAtAnyLength)
{
    for (std::size_t length : {511u, 512u, 513u, 1024u, 1536u}) {
        ScratchDir dir;
        std::string head = "#ifdef X\n";
        std::string tail = "#endif";
        std::size_t room = length - head.size() - tail.size();
        std::string filler = repeat("a b c d\n", static_cast<int>(room / 8));
        filler += std::string(room % 8, 'a');
        if (room % 8)
            filler.back() = '\n';
        dir.write("a.asm", head + filler + tail);
        ASSERT_EQ(fileBytes(dir.path() / "a.asm")->size(), length);
        Outcome out = runMendle(dir, "a.asm");
        EXPECT_EQ(out.result, 0) << length;
        EXPECT_EQ(out.expanded, "") << length;
    }
}

struct TokenCase {
    const char *what;
    std::string line;
    int keep;
    int result;
};

// A token of 256 characters or more ends the run with -2011 and its line;
// shorter ones, and long lines of short tokens, pass.
TEST(MendleLimits, TokenLength)
{
    const TokenCase cases[] = {
        {"comment of 255 with its newline", ";" + std::string(254, 'c'), 0, 0},
        {"comment of 256 with its newline", ";" + std::string(255, 'c'), 0, -2011},
        {"kept comment of 256", ";" + std::string(255, 'c'), 1, -2011},
        {"name of 255", std::string(255, 'n'), 1, 0},
        {"name of 256", std::string(256, 'n'), 1, -2011},
        {"name of 100000", std::string(100000, 'n'), 1, -2011},
        {"string of 256", "\"" + std::string(254, 's') + "\"", 1, -2011},
        {"blanks of 256", "a" + std::string(256, ' ') + "b", 1, -2011},
        {"long line of short tokens", repeat("a,", 5000), 1, 0},
    };
    for (const TokenCase &c : cases) {
        ScratchDir dir;
        dir.write("a.asm", "nop\n" + c.line + "\nnop\n");
        Outcome out = runMendle(dir, "a.asm", "ASM", c.keep);
        EXPECT_EQ(out.result, c.result) << c.what;
        if (c.result == -2011) {
            EXPECT_EQ(lastLine(out.errors), "\"a.asm\" 2 Input Line Too Long.") << c.what;
        }
    }
    ScratchDir dir;
    dir.write("a.c", "/*" + std::string(256, 'b') + "*/\n");
    EXPECT_EQ(runMendle(dir, "a.c", "C", 0).result, -2011) << "piece of a block comment";
}

// Macro-call levels left open by broken definitions: the 200th ends the run
// with -2010, and the error file says why.
TEST(MendleLimits, CallLevels)
{
    for (int lines : {199, 200}) {
        ScratchDir dir;
        dir.write("a.asm", repeat("#define X a(\n", lines));
        Outcome out = runMendle(dir, "a.asm");
        if (lines == 199) {
            EXPECT_EQ(out.result, 199);
        } else {
            EXPECT_EQ(out.result, -2010);
            EXPECT_EQ(lastLine(out.errors), "\"a.asm\" 200 ( ,Maximum FUNC Depth reached.");
        }
    }
}

// Calls nested in call arguments fill the parser's stack: 66 levels fit.
TEST(MendleLimits, NestedCalls)
{
    for (int depth : {66, 67}) {
        ScratchDir dir;
        dir.write("a.asm", "#define F(a) a\n" + repeat("F(", depth) + "x" + repeat(")", depth) + "\n");
        Outcome out = runMendle(dir, "a.asm");
        if (depth == 66) {
            EXPECT_EQ(out.result, 0);
            EXPECT_EQ(out.expanded, "x\n");
        } else {
            EXPECT_EQ(out.result, -2006);
            EXPECT_EQ(lastLine(out.errors), "\"a.asm\" 2 ( ,Internal Parser Stack Overflow.");
        }
    }
}

// More comment pieces in one definition than the old table of 1000 lines:
// every one is written, each on the line it came from.
TEST(MendleLimits, CommentsInALongDefinition)
{
    const int pieces = 1500;
    std::string source = "#define BIG 1 \\\n";
    std::string expanded, lineInfo = "\"#a.c\"\n";
    for (int i = 0; i < pieces; ++i) {
        source += " /* c" + std::to_string(i) + " */ \\\n";
        expanded += "/* c" + std::to_string(i) + " */\n";
        lineInfo += std::to_string(i + 1) + "     " + std::to_string(i + 2) + "\n";
    }
    source += " + 2\nBIG\n";
    expanded += "1+2\n";
    lineInfo += std::to_string(pieces + 1) + "     " + std::to_string(pieces + 3) + "\n";
    ScratchDir dir;
    dir.write("a.c", source);
    Outcome out = runMendle(dir, "a.c", "C", 1);
    EXPECT_EQ(out.result, 0);
    EXPECT_EQ(out.expanded, expanded);
    EXPECT_EQ(out.lineInfo, lineInfo);
}

// Macros that double at every level would outgrow the memory: the run
// ends with -2001 and names the macro.
TEST(MendleLimits, ExpansionThatOutgrowsMemory)
{
    std::string source = "#define A0 x x\n";
    for (int i = 1; i <= 30; ++i)
        source += "#define A" + std::to_string(i) + " A" + std::to_string(i - 1) + " A" + std::to_string(i - 1) + "\n";
    source += "A30\n";
    ScratchDir dir;
    dir.write("a.asm", source);
    Outcome out = runMendle(dir, "a.asm");
    EXPECT_EQ(out.result, -2001);
    EXPECT_EQ(lastLine(out.errors), "\"a.asm\" 32 A30 ,Memory Allocation Error.");
}

// Sixteen levels of doubling macros: each use stays under the bound of one
// expansion, but their total is bounded too, so a small source cannot run
// for minutes. The run ends at the first use past the total; a long source
// of small expansions passes.
TEST(MendleLimits, TotalOfTheExpansions)
{
    std::string doubling;
    for (int i = 0; i < 15; ++i)
        doubling +=
            "#define M" + std::to_string(i) + " M" + std::to_string(i + 1) + "+1 M" + std::to_string(i + 1) + "+1\n";
    doubling += "#define M15 1\n";
    {
        ScratchDir dir;
        dir.write("a.asm", doubling + repeat("DB M0\n", 60));
        Outcome out = runMendle(dir, "a.asm");
        EXPECT_EQ(out.result, -2001);
        EXPECT_EQ(lastLine(out.errors), "\"a.asm\" 21 M0 ,Memory Allocation Error.");
        EXPECT_EQ(std::count(out.expanded.begin(), out.expanded.end(), '\n'), 4);  // the uses before it
    }
    {
        ScratchDir dir;
        dir.write("a.asm", "#define BYTE(x) DB x, x + 1\n" + repeat("BYTE(12h)\n", 100000));
        EXPECT_EQ(runMendle(dir, "a.asm").result, 0);
    }
}

// Names that cannot stand between the double quotes of the files.
TEST(MendleLimits, UnquotableNamesAreRefused)
{
    {
        ScratchDir dir;
        dir.write("a\"b.asm", "nop\n");
        Outcome out = runMendle(dir, "a\"b.asm");
        EXPECT_EQ(out.result, -2002);
        EXPECT_EQ(out.errors, "a\"b.asm 0 Invalid File Name (double quote or line break).\n");
        EXPECT_FALSE(std::filesystem::exists(dir.path() / file_kinds::kPreprocessorExpandedSource));
    }
    {
        ScratchDir dir;
        dir.write("q\"x.inc", "nop\n");
        dir.write("in\nc/y.inc", "nop\n");
        dir.write("a.asm", "#include <q\"x.inc>\n#include <y.inc>\nret\n");
        Outcome out = runMendle(dir, "a.asm", "ASM", 1, "in\nc/");
        EXPECT_EQ(out.result, 2);
        EXPECT_EQ(out.expanded, "ret\n");
        EXPECT_EQ(out.errors,
                  "\"MENDLE V1.02 Macro Preprocessor\"     file: \"a.asm\"\n\n"
                  "\"a.asm\" 1 <q\"x.inc> ,Invalid File Name (double quote or line break).\n"
                  "\"a.asm\" 2 <y.inc> ,Invalid File Name (double quote or line break).\n");
    }
}

TEST(MendleLimits, MissingArgumentsAndUnwritableFiles)
{
    ScratchDir dir;
    EXPECT_EQ(mendle(nullptr, nullptr, nullptr, 1), -2002);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / file_kinds::kPreprocessorErrorFile));

    // No language: no comments. No include folder: <name> as it stands.
    dir.write("a.x", "; a\n#include <b.x>\n");
    dir.write("b.x", "// b\n");
    Outcome out = runMendle(dir, "a.x", nullptr, 0, nullptr);
    EXPECT_EQ(out.result, 0);
    EXPECT_EQ(out.expanded, "; a\n;\"#b.x\"\n// b\n");

    EXPECT_EQ(mendleOutputFailures(), "");

    // A file that cannot be made: none of the three is left, as an older
    // one would pass for this run's, and the report names it.
    std::filesystem::remove(dir.path() / file_kinds::kPreprocessorExpandedSource);
    std::filesystem::create_directory(dir.path() / file_kinds::kPreprocessorExpandedSource);
    out = runMendle(dir, "a.x");
    EXPECT_EQ(out.result, -2016);
    EXPECT_EQ(out.lineInfo, "");
    EXPECT_EQ(out.errors, "");
    EXPECT_EQ(mendleOutputFailures(), "cannot write \"mendle.xsf\": Is a directory");
}

TEST(MendleLimits, FilesThatCannotBeWrittenWholeAreNotLeftAtAll)
{
    ScratchDir dir;
    std::string source;
    for (int i = 0; i < 200; ++i)
        source += "MOV A,#" + std::to_string(i) + "\n";
    dir.write("big.asm", source);
    ASSERT_EQ(runMendle(dir, "big.asm").result, 0);
    // Room for the error file, not for the text and its line information.
    int result = 0;
    {
        suite_test::FileSizeLimit full(1000);
        result = mendle(std::string("big.asm").data(), std::string("ASM").data(), nullptr, 1);
    }
    EXPECT_EQ(result, -2016);
    for (const char *name : {file_kinds::kPreprocessorExpandedSource, file_kinds::kPreprocessorLineInfo,
                             file_kinds::kPreprocessorErrorFile})
        EXPECT_FALSE(std::filesystem::exists(dir.path() / name)) << name;
    EXPECT_EQ(mendleOutputFailures(), "cannot write \"mendle.xsf\": File too large; the older file was removed\n"
                                      "cannot write \"mendle.lif\": File too large; the older file was removed");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
