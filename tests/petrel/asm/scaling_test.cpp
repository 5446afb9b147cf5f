// The stand-alone IDE's assembler stays linear in its source: many labels
// and constants, long lines, deep expressions and many included files.
#include "assembler_fixture.h"

#include "tests/support/scaling.h"

#include <filesystem>
#include <memory>

using suite_test::ScalingCase;

// A namespace of its own: test files may be compiled together.
namespace petrel_asm_scaling {

std::string numbered(const char *name, std::size_t i) { return name + std::to_string(i); }

// A session, an assembler and a folder with prog.a51 and the files given;
// the run writes every file and must end without errors.
struct Run {
    petrel::testing::ScratchFolder dir;
    petrel::CSimulator session;
    petrel::testing::RecordingOutput output;
    petrel::CAssembler assembler{session, output};
};

std::function<void()> assembles(const std::vector<std::pair<std::string, std::string>> &files)
{
    auto run = std::make_shared<Run>();
    for (const auto &[name, text] : files)
        run->dir.write(name, text);
    run->assembler.SetClock(petrel::testing::fixedTime);
    return [run] {
        run->assembler.Start(run->dir.file("prog.a51"), petrel::OutputSwitches{true, true, true});
        while (run->assembler.IsRunning())
            run->assembler.Step();
        std::string said;
        for (const std::string &line : run->output.lines)
            said += line + "\n";
        EXPECT_EQ(run->assembler.GetErrorCount(), 0) << said.substr(0, 800);
    };
}

// n labels, each used before its definition and after.
std::function<void()> labels(std::size_t n)
{
    std::string source;
    for (std::size_t i = 0; i < n; ++i)
        source += " DW " + numbered("L", i) + "\n" + numbered("L", i) + ": DB 0\n DW " + numbered("L", i / 2) + "\n";
    return assembles({{"prog.a51", source}});
}

// n constants, each defined by the one before.
std::function<void()> equates(std::size_t n)
{
    std::string source = "C0 EQU 1\n";
    for (std::size_t i = 1; i < n; ++i)
        source += numbered("C", i) + " EQU " + numbered("C", i - 1) + "+1\n";
    for (std::size_t i = 0; i < n; ++i)
        source += " DW " + numbered("C", i) + "\n";
    return assembles({{"prog.a51", source}});
}

// A line of n bytes of values, and a comment as long.
std::function<void()> longLine(std::size_t n)
{
    std::string values = " DB 1";
    while (values.size() < n)
        values += ",2";
    return assembles({{"prog.a51", values + "\n NOP ;" + std::string(n, 'c') + "\n"}});
}

// An expression n parentheses deep.
std::function<void()> deepExpression(std::size_t n)
{
    return assembles({{"prog.a51", " MOV A,#" + std::string(n, '(') + "1" + std::string(n, ')') + "\n"}});
}

// n included files, each including one more small file.
std::function<void()> includes(std::size_t n)
{
    std::vector<std::pair<std::string, std::string>> files;
    std::string source;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string name = numbered("part", i) + ".inc";
        source += " INCLUDE " + name + "\n";
        files.emplace_back(name, " INCLUDE leaf.inc\n" + numbered("P", i) + ": NOP\n");
    }
    files.emplace_back("leaf.inc", " NOP\n");
    files.emplace_back("prog.a51", source);
    return assembles(files);
}

const ScalingCase kCases[] = {
    {"labels", 800, labels},
    {"equates", 1000, equates},
    {"long_line", 5000, longLine},
    {"deep_expression", 3, deepExpression},
    {"includes", 30, includes},
};

}  // namespace petrel_asm_scaling

SUITE_SCALING_TESTS(PetrelAsm, petrel_asm_scaling::kCases);
