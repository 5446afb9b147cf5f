// Generated programs in this assembler's dialect, over every instruction
// form, through this assembler and through as31: the same memory image, and
// the same out-of-range branches rejected.

#include "assembler_fixture.h"
#include "child_process.h"
#include "program_generator.h"

#include <set>

namespace petrel::testing {
namespace {

using tovan51::testing::ChildCommand;
using tovan51::testing::ChildResult;
using tovan51::testing::GeneratedProgram;
using tovan51::testing::GeneratorOptions;

constexpr int kPrograms = 200;
constexpr int kParallel = 8;

// The lines as31 rejects a branch on: "Warning, line N, <reason>".
std::set<int> as31RejectedBranches(const std::string &output)
{
    std::set<int> lines;
    const std::string marker = "Warning, line ";
    for (std::size_t at = output.find(marker); at != std::string::npos; at = output.find(marker, at + 1)) {
        const std::size_t number = at + marker.size();
        const std::size_t comma = output.find(", ", number);
        if (comma == std::string::npos)
            break;
        // The reason runs to the end of its line. On a last line without a newline, find gives
        // npos, the count becomes huge and substr stops at the end of the output.
        const std::string reason = output.substr(comma + 2, output.find('\n', comma) - comma - 2);
        if (reason.rfind("Relative offset exceeds", 0) == 0 || reason.rfind("Address outside current 2K page", 0) == 0)
            lines.insert(std::stoi(output.substr(number, comma - number)));
    }
    return lines;
}

// Our messages: the branch errors by line, anything else as text.
std::set<int> ourRejectedBranches(const std::vector<std::string> &messages, std::string &others)
{
    // These begin with a space because the messages have two after the "):" and substr(close + 3)
    // keeps the second. The match is exact, spelling included.
    static const std::string kBranchErrors[] = {
        " Branch is outside relative address range of current PC.",
        " This CALL referenced a subroutine outside the current 2k block",
        " Branch location is outside 2k page boundry",
    };
    std::set<int> lines;
    for (const std::string &m : messages) {
        // A message without "): " leaves close at npos, and close + 3 wraps to 2. The text from
        // there equals none of the branch errors, so the message goes to others.
        const std::size_t open = m.find(" (");
        const std::size_t close = m.find("): ");
        bool branch = false;
        for (const std::string &text : kBranchErrors)
            branch = branch || m.substr(close + 3) == text;
        if (branch)
            lines.insert(std::stoi(m.substr(open + 2, close - open - 2)));
        else
            others += m + "\n";
    }
    return lines;
}

TEST_F(AssemblerTest, As31AssemblesTheSameImageAndRejectsTheSameBranches)
{
    switches = {false, true, false};
    std::vector<GeneratedProgram> programs;
    std::vector<ChildCommand> as31Runs;
    std::set<int> formsUsed;
    for (int n = 0; n < kPrograms; ++n) {
        GeneratorOptions options;
        options.dialect = tovan51::testing::Dialect::Petrel;
        options.statements = 40 + n % 60;
        // Every fifth program asks for bad branches, 40 of the 200: two for n = 4, one for n = 9,
        // three for n = 14.
        options.rejectedBranches = n % 5 == 4 ? 1 + n % 3 : 0;
        programs.push_back(tovan51::testing::generateProgram(static_cast<std::uint32_t>(1000 + n), options));
        formsUsed.insert(programs.back().formsUsed.begin(), programs.back().formsUsed.end());
        const std::string name = "p" + std::to_string(n);
        dir.write(name + ".a51", programs.back().ours);
        dir.write(name + "_as31.asm", programs.back().as31);
        as31Runs.push_back({{SUITE_TOOL_AS31, "-Fhex", name + "_as31.asm"}, dir.path().string()});
    }
    EXPECT_EQ(formsUsed.size(), tovan51::testing::instructionForms().size()) << "some forms were never generated";
    // Results are taken by index below: theirs[n] belongs to programs[n], so each program must add
    // exactly one command.
    const std::vector<ChildResult> theirs = tovan51::testing::runChildren(as31Runs, kParallel);

    // Every clean program's image in a 64 KB window of its own: one comparison.
    std::vector<std::string> compare = {SUITE_TOOL_SREC_CMP, "("};
    // srec_cmp gets two parenthesised groups, ours and as31's. Both must hold the same programs at
    // the same offsets.
    std::vector<std::string> as31Images = {"("};
    int rejecting = 0;
    for (int n = 0; n < kPrograms; ++n) {
        const std::string name = "p" + std::to_string(n);
        const GeneratedProgram &program = programs[static_cast<std::size_t>(n)];
        const ChildResult &as31 = theirs[static_cast<std::size_t>(n)];
        SCOPED_TRACE(dir.file(name + ".a51"));
        run(name + ".a51");
        std::string otherMessages;
        // One set of line numbers serves both assemblers, so the generator has to keep a rejected
        // branch on the same line in both texts.
        EXPECT_EQ(ourRejectedBranches(messages(), otherMessages), program.rejectedLines);
        EXPECT_EQ(otherMessages, "");
        EXPECT_EQ(as31RejectedBranches(as31.output), program.rejectedLines) << as31.output;
        // Programs with rejected branches are left out of both groups; for them the line numbers
        // and as31's failure are the whole check.
        if (!program.rejectedLines.empty()) {
            ++rejecting;
            EXPECT_NE(as31.exitCode, 0);
            continue;
        }
        EXPECT_EQ(as31.exitCode, 0) << as31.output;
        // Program 3 starts at 3 × 65536 = 196608. A 16-bit address cannot reach the next window,
        // so the programs do not overlap.
        const std::string window = std::to_string(static_cast<long>(n) << 16);
        compare.insert(compare.end(), {name + ".HEX", "-intel", "-offset", window});
        as31Images.insert(as31Images.end(), {name + "_as31.hex", "-intel", "-offset", window});
    }
    // Fails if the generator stops placing bad branches, which would leave the checks above
    // comparing empty sets.
    EXPECT_GE(rejecting, 30);
    compare.push_back(")");
    as31Images.push_back(")");
    compare.insert(compare.end(), as31Images.begin(), as31Images.end());
    const ChildResult compared = tovan51::testing::runChild(compare, dir.path().string());
    EXPECT_EQ(compared.exitCode, 0) << compared.output;
}

}  // namespace
}  // namespace petrel::testing
