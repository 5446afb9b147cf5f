// The same generated programs through this assembler and through as31:
// the same memory image, and the same out-of-range branches rejected.

#include "assemble_fixture.h"
#include "child_process.h"
#include "program_generator.h"

#include <gtest/gtest.h>

#include <set>

namespace tovan51::testing {
namespace {

// Every fifth program asks for rejected branches: 48 of 240, which leaves 192 clean ones. The
// minimum counts at the end of the test depend on this number.
constexpr int kPrograms = 240;
constexpr int kParallel = 8;

// The lines as31 rejects a branch on: "Warning, line N, <reason>".
std::set<int> as31RejectedBranches(const std::string &output)
{
    // A set, so a line reported more than once counts once and the order of the reports does not
    // matter.
    std::set<int> lines;
    const std::string marker = "Warning, line ";
    for (std::size_t at = output.find(marker); at != std::string::npos; at = output.find(marker, at + 1)) {
        std::size_t number = at + marker.size();
        std::size_t comma = output.find(", ", number);
        // The search ran to the end of the output, so no later marker can have a comma after it
        // either.
        if (comma == std::string::npos)
            break;
        // On a last line without a line feed, find gives npos and the count becomes huge; substr
        // then stops at the end of the text.
        std::string reason = output.substr(comma + 2, output.find('\n', comma) - comma - 2);
        if (reason.rfind("Relative offset exceeds", 0) == 0 || reason.rfind("Address outside current 2K page", 0) == 0)
            lines.insert(std::stoi(output.substr(number, comma - number)));
    }
    return lines;
}

// Collects the line numbers of branch errors and hands every other error line back in others, so
// that the test can demand there are none.
std::set<int> ourRejectedBranches(const Assembly &run, std::string &others)
{
    std::set<int> lines;
    for (const std::string &line : errorLines(run)) {
        // The number stands between the first two tabs and the message after the second. If a tab
        // is missing, npos + 1 wraps to 0 and the whole line is compared as the message.
        std::size_t tab = line.find('\t');
        std::size_t tab2 = line.find('\t', tab + 1);
        if (line.substr(tab2 + 1) == "Attempt to Branch Out of Bounds")
            lines.insert(std::stoi(line.substr(tab + 1, tab2 - tab - 1)));
        else
            others += line + "\n";
    }
    return lines;
}

// Writes each program in both dialects, runs as31 on its versions in parallel and then this
// assembler in turn. Rejected lines are compared per program, while the images of clean programs
// are gathered for one comparison at the end.
TEST(Tovan51As31Differential, SameImageAndSameRejectedBranches)
{
    ScratchDir dir;
    std::vector<GeneratedProgram> programs;
    std::vector<ChildCommand> as31Runs;
    std::set<int> formsUsed;
    for (int n = 0; n < kPrograms; ++n) {
        GeneratorOptions options;
        // Gives 40 to 99 statements. Programs 4, 9 and 14 ask for 2, 1 and 3 rejected branches,
        // and the pattern repeats.
        options.statements = 40 + n % 60;
        options.rejectedBranches = n % 5 == 4 ? 1 + n % 3 : 0;
        programs.push_back(generateProgram(static_cast<std::uint32_t>(n), options));
        formsUsed.insert(programs.back().formsUsed.begin(), programs.back().formsUsed.end());
        dir.write("p" + std::to_string(n) + ".asm", programs.back().ours);
        dir.write("p" + std::to_string(n) + "_as31.asm", programs.back().as31);
        as31Runs.push_back({{SUITE_TOOL_AS31, "-Fhex", "p" + std::to_string(n) + "_as31.asm"}, dir.path().string()});
    }
    // Equal counts mean that the programs together used each instruction form, so the comparison
    // leaves none out.
    EXPECT_EQ(formsUsed.size(), instructionForms().size()) << "some instruction forms were never generated";
    // Results come back in command order, so theirs[n] belongs to programs[n] below.
    std::vector<ChildResult> theirs = runChildren(as31Runs, kParallel);

    // Every clean program's image at its own 64 KB window: one comparison.
    std::vector<std::string> compare = {SUITE_TOOL_SREC_CMP};
    // The parentheses group many files into one input, so the tool compares two large images.
    std::vector<std::string> ourImages = {"("};
    std::vector<std::string> as31Images = {"("};
    int rejecting = 0;
    int clean = 0;
    for (int n = 0; n < kPrograms; ++n) {
        const std::string name = "p" + std::to_string(n);
        const GeneratedProgram &program = programs[static_cast<std::size_t>(n)];
        const ChildResult &as31 = theirs[static_cast<std::size_t>(n)];
        SCOPED_TRACE("program " + dir.file(name + ".asm"));
        Assembly ours = assemblePath(dir.file(name + ".asm"));
        std::string otherErrors;
        EXPECT_EQ(ourRejectedBranches(ours, otherErrors), program.rejectedLines);
        EXPECT_EQ(otherErrors, "");
        EXPECT_EQ(as31RejectedBranches(as31.output), program.rejectedLines) << as31.output;
        if (!program.rejectedLines.empty()) {
            ++rejecting;
            EXPECT_EQ(ours.result, static_cast<int>(program.rejectedLines.size()));
            EXPECT_NE(as31.exitCode, 0);
            // A program with rejected branches is judged by its lines and results alone; its image
            // stays out of the comparison.
            continue;
        }
        EXPECT_EQ(ours.result, 0) << ours.err;
        EXPECT_EQ(as31.exitCode, 0) << as31.output;
        // Program 3 starts at 3 * 65536 = 196608. Since 16-bit addresses stay within their window,
        // no two programs overlap in the joined image.
        const std::string window = std::to_string(static_cast<long>(n) << 16);
        ourImages.insert(ourImages.end(), {name + ".hex", "-intel", "-offset", window});
        as31Images.insert(as31Images.end(), {name + "_as31.hex", "-intel", "-offset", window});
        ++clean;
    }
    // These bounds keep the test from passing on too few programs of either kind.
    EXPECT_GE(rejecting, 40);
    EXPECT_GE(clean, 190);
    ourImages.push_back(")");
    as31Images.push_back(")");
    compare.insert(compare.end(), ourImages.begin(), ourImages.end());
    compare.insert(compare.end(), as31Images.begin(), as31Images.end());
    // The hex files are named without a folder, so the tool has to run in the scratch folder.
    ChildResult compared = runChild(compare, dir.path().string());
    EXPECT_EQ(compared.exitCode, 0) << compared.output;
}

}  // namespace
}  // namespace tovan51::testing
