// Generated absolute programs over every instruction form, assembled by
// drive-tovan51v2 and, after a small translation of the directives, by
// as31: the two hex files must hold the same memory image (srec_cmp).
// Branches out of reach are rejected by both.
#include "omf_builder.h"
#include "program_generator.h"
#include "run_program.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

using trellis::testing::ProgramResult;
using trellis::testing::runProgram;
using trellis::testing::TempDir;

namespace {

// The directives of our dialect in as31's spelling; statements stay as
// they are.
std::string toAs31(const std::string &source)
{
    // Only the first word of a line decides, so a line that begins with a label passes through
    // unchanged.
    std::istringstream in(source);
    std::string out, line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first, rest;
        words >> first;
        std::getline(words >> std::ws, rest);
        // rest is "AT x" here, and what follows its first space is the address.
        if (first == "CSEG")
            out += "\t.org " + rest.substr(rest.find(' ') + 1) + "\n";  // CSEG AT x
        else if (first == "DB" || first == "DW")
            out += "\t." + std::string(first == "DB" ? "db " : "dw ") + rest + "\n";
        else if (first == "DS") {
            // Reserved code bytes are zeros in the image, not a gap.
            std::string zeros = "0";
            // Starts from one zero and adds the others, so DS 3 becomes 0,0,0. The count has to be
            // plain decimal and at least 1.
            for (int n = std::stoi(rest); n > 1; --n)
                zeros += ",0";
            out += "\t.db " + zeros + "\n";
        } else if (first == "END")
            out += "\t.end\n";
        else
            out += line + "\n";
    }
    return out;
}

std::string hex(unsigned value)
{
    // The leading 0 keeps a value such as F000h from starting with a letter, which an assembler
    // would read as a name.
    char text[16];
    std::snprintf(text, sizeof text, "0%04Xh", value);
    return text;
}

// Builds one program from its seed: random instructions, then data directives that refer back to
// their labels, then a second segment far above. Program n of the test uses seed 1000 + n, so a
// failing one can be made again.
std::string generatedProgram(unsigned seed)
{
    tovan51v2::test::ProgramGenerator generator(seed);
    std::mt19937 random(seed);
    const int lines = 150;
    // Inside one 2 KB block, so that every ACALL and AJMP reaches.
    const unsigned origin = (random() % 16) * 0x800 + (random() % 0x300);
    std::string source = "CSEG AT " + hex(origin) + "\n";
    for (const std::string &line : generator.program(lines))
        source += line + "\n";
    // Picks among L0 to L149, so it relies on the generator to define a label of that form for
    // every line number.
    const auto label = [&] { return "L" + std::to_string(random() % lines); };
    source += "DB " + std::to_string(random() % 256) + ", 'A', 0FFh\n";
    source += "DW " + label() + ", " + hex(random() % 0x10000) + "\n";
    source += "DS 3\n";
    // The first segment starts at 7AFFh at the latest, so this one cannot overlap it. The hole
    // between them is a real gap in both hex files, unlike the DS bytes.
    source += "CSEG AT " + hex(0xF000 + random() % 0x800) + "\n";
    source += "DW " + label() + ", " + label() + "\nDB " + std::to_string(random() % 256) + "\n";
    return source + "END\n";
}

}  // namespace

TEST(DriveTovan51v2Differential, GeneratedProgramsGiveAs31sImage)
{
    TempDir dir;
    const int programs = 30;
    // All the sources go to our assembler in one run, while as31 is started once for each.
    std::vector<std::string> command{DRIVE_TOVAN51V2};
    for (int n = 0; n < programs; ++n) {
        const std::string source = generatedProgram(unsigned(1000 + n));
        suite_test::ScratchDir::writeFile(dir.path("p" + std::to_string(n) + ".asm"), source);
        // The p and q names keep the two assemblers' outputs apart in the shared folder.
        suite_test::ScratchDir::writeFile(dir.path("q" + std::to_string(n) + ".asm"), toAs31(source));
        command.push_back("p" + std::to_string(n) + ".asm");
    }
    const ProgramResult ours = runProgram(command, dir.path(""));
    ASSERT_EQ(ours.exitCode, 0) << ours.output;
    for (int n = 0; n < programs; ++n) {
        const std::string p = "p" + std::to_string(n), q = "q" + std::to_string(n);
        const ProgramResult theirs = runProgram({SUITE_TOOL_AS31, "-Fhex", q + ".asm"}, dir.path(""));
        ASSERT_EQ(theirs.exitCode, 0) << theirs.output;
        // srec_cmp compares the memory contents, so the two hex files may cut their records
        // differently.
        const ProgramResult compared =
            runProgram({SUITE_TOOL_SREC_CMP, dir.path(p + ".hex"), "-intel", dir.path(q + ".hex"), "-intel"});
        EXPECT_EQ(compared.exitCode, 0) << p << ": " << compared.output;
    }
}

TEST(DriveTovan51v2Differential, BranchesOutOfReachAreRejectedByBoth)
{
    // 130 one-byte NOPs are just more than a relative branch can span. SJMP at 0100h counts from
    // 0102h, so far at 0184h is 130 away and the limit is 127. Backwards, JNC at 0183h would need
    // -133, past -128.
    const std::string nops = [] {
        std::string text;
        for (int i = 0; i < 130; ++i)
            text += "NOP\n";
        return text;
    }();
    // The last two programs test the 2 KB block instead: ACALL at 07F0h continues at 07F2h, in the
    // block below 0900h, and 0800h is the very first address outside the AJMP's block.
    const std::vector<std::string> programs = {
        "CSEG AT 0100h\nSJMP far\n" + nops + "far: NOP\nEND\n",
        "CSEG AT 0100h\nJZ far\n" + nops + "far: NOP\nEND\n",
        "CSEG AT 0100h\nDJNZ R2,far\n" + nops + "far: NOP\nEND\n",
        "CSEG AT 0100h\nCJNE A,#1,far\n" + nops + "far: NOP\nEND\n",
        "CSEG AT 0100h\nJB 20h.1,far\n" + nops + "far: NOP\nEND\n",
        "CSEG AT 0100h\nback: NOP\n" + nops + "JNC back\nEND\n",
        "CSEG AT 07F0h\nACALL far\nCSEG AT 0900h\nfar: NOP\nEND\n",
        "CSEG AT 0100h\nAJMP far\nCSEG AT 0800h\nfar: NOP\nEND\n",
    };
    TempDir dir;
    for (std::size_t n = 0; n < programs.size(); ++n) {
        SCOPED_TRACE(programs[n].substr(0, 30));
        const std::string p = "p" + std::to_string(n), q = "q" + std::to_string(n);
        suite_test::ScratchDir::writeFile(dir.path(p + ".asm"), programs[n]);
        suite_test::ScratchDir::writeFile(dir.path(q + ".asm"), toAs31(programs[n]));
        // One program per run here, so that the exit code speaks for this branch alone.
        const ProgramResult ours = runProgram({DRIVE_TOVAN51V2, p + ".asm"}, dir.path(""));
        EXPECT_EQ(ours.exitCode, 1) << ours.output;
        EXPECT_NE(trellis::testing::readText(dir.path(p + ".err")).find("Attempt to branch out of bounds"),
                  std::string::npos);
        // A rejected program must not leave a hex file that could pass for a good one.
        EXPECT_FALSE(std::filesystem::exists(dir.path(p + ".hex")));
        const ProgramResult theirs = runProgram({SUITE_TOOL_AS31, "-Fhex", q + ".asm"}, dir.path(""));
        // For as31 any failure counts, since its message and exact exit code are its own.
        EXPECT_NE(theirs.exitCode, 0) << theirs.output;
    }
}
