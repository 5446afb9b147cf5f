// The relocatable assembler, with its preprocessor, listing and object
// writer, stays linear in its source: many symbols, segments, publics and
// externals, long lines, and deep expressions.
#include "toolchain/tovan51v2/tovan51v2.h"
#include "work_dir.h"

#include <filesystem>

#include "tests/support/scaling.h"

using namespace tovan51v2::test;
using suite_test::ScalingCase;

// A namespace of its own: test files may be compiled together.
namespace tovan51v2_scaling {

std::string numbered(const char *name, std::size_t i) { return name + std::to_string(i); }

// Assembles the source with a listing and its symbol report, in a scratch
// folder of its own; it must assemble without errors, or fail when asked.
std::function<void()> assembles(const std::string &source, bool fails = false)
{
    auto dir = std::make_shared<suite_test::ScratchDir>();
    dir->write("p.asm", source);
    return [dir, fails] {
        std::filesystem::current_path(dir->path());
        Tovan51FlushGlobalData();
        Tovan51GenerateDebugInfo(1);
        Tovan51GenerateFiles(3);
        EXPECT_EQ(Tovan51PreprocessAndAssemble("p.asm", "", 0) != 0, fails) << WorkDir::read("p.err");
    };
}

// n labels, each used before it is defined (a forward reference) and after.
std::function<void()> labels(std::size_t n)
{
    std::string source = "CSEG AT 0\n";
    for (std::size_t i = 0; i < n; ++i)
        source += "        DW " + numbered("L", i) + "\n" + numbered("L", i) + ": DB 0\n        DW " +
            numbered("L", i / 2) + "\n";
    return assembles(source + "END\n");
}

// n constants, each defined by the one before.
std::function<void()> equates(std::size_t n)
{
    std::string source = "C0 EQU 1\n";
    for (std::size_t i = 1; i < n; ++i)
        source += numbered("C", i) + " EQU " + numbered("C", i - 1) + " + 1\n";
    source += "CSEG AT 0\n";
    for (std::size_t i = 0; i < n; ++i)
        source += "        MOV A,#LOW(" + numbered("C", i) + ")\n";
    return assembles(source + "END\n");
}

// n relocatable segments (at most 255), each with a public label.
std::function<void()> segments(std::size_t n)
{
    std::string source;
    for (std::size_t i = 0; i < n; ++i)
        source += numbered("S", i) + " SEGMENT CODE\n        RSEG " + numbered("S", i) + "\n" + numbered("E", i) +
            ": SJMP " + numbered("E", i) + "\n        PUBLIC " + numbered("E", i) + "\n";
    return assembles(source + "END\n");
}

// n external symbols, each declared on a line of its own, a few called.
std::function<void()> externals(std::size_t n)
{
    std::string source;
    for (std::size_t i = 0; i < n; ++i)
        source += "        EXTRN CODE " + numbered("EX", i) + "\n";
    source += "MAIN SEGMENT CODE\n        RSEG MAIN\n";
    for (std::size_t i = 0; i < n; i += 100)
        source += "        LCALL " + numbered("EX", i) + "\n";
    return assembles(source + "END\n");
}

// A line of n bytes among a few instructions: refused as too long, after
// a look at no more of it than the preprocessor's line holds.
std::function<void()> longLine(std::size_t n)
{
    std::string values;
    while (values.size() < n)
        values += "1,";
    return assembles("CSEG AT 0\n        NOP\n        DB " + values + "1\nEND\n", true);
}

// An expression n parentheses deep, as deep as a line allows.
std::function<void()> deepExpression(std::size_t n)
{
    return assembles("CSEG AT 0\n        MOV A,#" + std::string(n, '(') + "1" + std::string(n, ')') + "\nEND\n");
}

// The run has a fixed cost of a few files written; the sizes make the
// source's own share the larger one.
// The error file of a source with n errors, read back as the IDE reads it.
std::function<void()> errorFile(std::size_t n)
{
    suite_test::ScratchDir dir;
    std::string source = "CSEG\n";
    for (std::size_t i = 0; i < n; ++i)
        source += "        MOV A,@R2\n";
    dir.write("p.asm", source + "END\n");
    std::filesystem::current_path(dir.path());
    Tovan51FlushGlobalData();
    Tovan51PreprocessAndAssemble("p.asm", "", 0);
    const std::string text = WorkDir::read("p.err");
    return [text, n] { EXPECT_EQ(Tovan51ParseErrorFile(text)->errors.size(), n); };
}

const ScalingCase kCases[] = {
    {"error_file", 500, errorFile},
    {"labels", 800, labels},
    {"equates", 1000, equates},
    {"segments", 20, segments},
    {"externals", 2000, externals},
    {"long_line", 20000, longLine},
    {"deep_expression", 10, deepExpression},
};

}  // namespace tovan51v2_scaling

SUITE_SCALING_TESTS(Tovan51v2, tovan51v2_scaling::kCases);
