// Generated programs over every instruction form, assembled here and by
// as31; the two code images must agree byte for byte.

#include "assemble_helper.h"
#include "program_generator.h"
#include "run.h"
#include "tests/support/scratch_dir.h"
#include "work_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

using namespace tovan51v2;
using tovan51v2::test::assembleText;
using tovan51v2::test::ProgramGenerator;
using tovan51v2::test::WorkDir;

namespace {

// Assembles the program with as31 and returns its bytes by absolute address. An empty map means
// that the tool failed or wrote nothing, which the caller must check before it compares.
std::map<int, int> as31Image(const std::filesystem::path &dir, const std::vector<std::string> &program)
{
    {
        // The inner block closes the stream before as31 starts; otherwise the last lines could
        // still be in the buffer and missing from the file.
        std::ofstream out(dir / "p.asm");
        out << "\t.org 0100h\n";
        for (const std::string &line : program)
            out << line << "\n";
    }
    // The tool's messages are discarded, so its exit status is the only sign of failure.
    const std::string command = std::string(SUITE_TOOL_AS31) + " -Fbyte -O" + (dir / "p.byte").string() + " " +
        (dir / "p.asm").string() + " >/dev/null 2>&1";
    std::map<int, int> image;
    if (std::system(command.c_str()) != 0)
        return image;
    std::ifstream in(dir / "p.byte");
    std::string address, byte;
    // Both columns are read as hexadecimal: a pair "0100 7F" becomes image[256] = 127.
    while (in >> address >> byte)
        image[std::stoi(address, nullptr, 16)] = std::stoi(byte, nullptr, 16);
    return image;
}

}  // namespace

TEST(RasmDifferential, GeneratedProgramsMatchAs31)
{
    const suite_test::ScratchDir scratch;
    const std::filesystem::path &dir = scratch.path();
    // The fixed seed gives the same programs on every run, so a failure can be repeated.
    ProgramGenerator generator(51);
    for (int n = 0; n < 40; ++n) {
        const std::vector<std::string> program = generator.program(150);
        // This origin must equal the .org in as31Image, because the two images are compared by
        // absolute address.
        std::string source = "CSEG AT 100h\n";
        for (const std::string &line : program)
            source += line + "\n";
        // END is added on this side only; the program passed to as31 has none.
        const auto ours = assembleText(source + "END\n");
        ASSERT_EQ(ours.outcome.errorCount, 0) << source;
        std::map<int, int> mine;
        // Each record spreads its bytes from its own address: three bytes at 0x100 fill 0x100 to
        // 0x102. A record without code bytes adds nothing.
        for (const LineRecord &r : ours.lines()) {
            const auto bytes = r.codeBytes();
            for (std::size_t k = 0; k < bytes.size(); ++k)
                mine[r.address + static_cast<int>(k)] = bytes[k];
        }
        const std::map<int, int> theirs = as31Image(dir, program);
        ASSERT_FALSE(theirs.empty()) << source;
        // The maps differ on a wrong byte, a shifted address, or a byte that only one side has.
        ASSERT_EQ(mine, theirs) << source;
    }
}

// Garbage never stops the assembler: every input ends with its errors
// counted in an error file, without a fatal end and without a module.
TEST(RasmDifferential, RandomInputNeverBreaksTheRun)
{
    const std::vector<std::string> words = {"MOV",  "A",      ",",     "#",       "@",     "R0",     "R7",     "(",
                                            ")",    "+",      "-",     "*",       "/",     "DPTR",   "20h.3",  "x",
                                            ":",    "EQU",    "SET",   "SEGMENT", "CODE",  "RSEG",   "CSEG",   "AT",
                                            "DB",   "DW",     "DS",    "\"s\"",   "'c'",   "EXTRN",  "PUBLIC", "END",
                                            "ORG",  "0FFFFh", "99999", "$",       "LOW",   "HIGH",   "SHL",    "SHR",
                                            ";c\n", "\n",     "JB",    "SJMP",    "ACALL", "CJNE",   "DBIT",   "BSEG",
                                            "\x01", "~",      "!",     "==",      "<<",    "NUMBER", "BIT",    "C",
                                            "/",    "AB",     "PC",    "xdata",   "DATA"};
    // A comment ends its line and every input has a few words, so that no
    // input is a program by chance.
    std::mt19937 rng(7);
    WorkDir dir;
    for (int n = 0; n < 400; ++n) {
        std::string source;
        // A blank follows each word, so neighbours such as R0 and R7 stay separate tokens.
        const int length = std::uniform_int_distribution<int>(8, 80)(rng);
        for (int i = 0; i < length; ++i)
            source += words[std::uniform_int_distribution<std::size_t>(0, words.size() - 1)(rng)] + " ";
        const auto r = assembleText(source);
        EXPECT_FALSE(r.outcome.fatal) << source;
        EXPECT_GT(r.outcome.errorCount, 0) << source;
        WorkDir::write("p.xsf", source);
        Assembler assembler;
        // The same text now goes through a file, and this route must count as many errors as the
        // passes run in memory.
        EXPECT_EQ(assembler.Assemble("p"), r.outcome.errorCount) << source;
        // Searching backwards from position 0 tests the prefix only. Leaving off the plural lets
        // "1 error" and "3 errors" both match.
        EXPECT_EQ(WorkDir::read("p.err").rfind(std::to_string(r.outcome.errorCount) + " error", 0), 0u) << source;
        EXPECT_FALSE(WorkDir::exists("p.obj") || WorkDir::exists("p.hex")) << source;
        // Without this, the next round could read the error file of this one and pass by mistake.
        std::filesystem::remove("p.err");
    }
}
