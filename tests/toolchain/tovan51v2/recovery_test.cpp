/*
 * Feeds faulty source to the assembler and checks how it carries on. Ordinary syntax errors cost
 * one record and parsing resumes, while a parser stack overflow or a fatal scanner condition ends
 * the run. Some tests assemble a whole text through the helper; others start a pass on an Assembly
 * and drive a Parser over a Scanner, to see the parser's own return value and status text.
 */
#include "assemble_helper.h"
#include "parser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using namespace tovan51v2;
using tovan51v2::test::assembleText;

namespace {

// What a syntax error is judged by. Lines count from 0, and the defaulted comparison lets whole
// lists be compared in one check.
struct Syntax {
    int line;
    std::uint32_t mask;
    bool operator==(const Syntax &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Syntax &s)
{
    return out << "{line " << s.line << " mask " << std::hex << s.mask << "}";
}

std::vector<Syntax> syntaxErrors(const tovan51v2::test::Assembled &r)
{
    std::vector<Syntax> out;
    for (const LineRecord &l : r.records(KIND_SYNTAX))
        out.push_back({l.line, l.errorMask});
    return out;
}

// Masks are compared for equality, so a bad line must carry both flags and no others.
constexpr std::uint32_t Bad = E_SYNTAX | E_UNDECODABLE;

}  // namespace

TEST(RasmRecovery, OneErrorPerBadLineAndTheNextLineAssembles)
{
    const struct {
        const char *source;
        std::vector<Syntax> errors;
        // A line appears once per instruction, so NOP ? RET yields 0 twice: both instructions
        // around the stray character are kept.
        std::vector<int> goodLines;  // lines of the instructions that assembled
    } cases[] = {
        {"MOV A,\nNOP\nEND", {{0, Bad}}, {1}},        {"MOV A,, ,\nNOP\nEND", {{0, Bad}}, {1}},
        {"PUSH A\nNOP\nEND", {{0, Bad}}, {1}},        {"MOV C,/20h.1\nNOP\nEND", {{0, Bad}}, {1}},
        {"MOV A,A\nNOP\nEND", {{0, Bad}}, {1}},       {"CALL 100h\nNOP\nEND", {{0, Bad}}, {1}},
        {"JMP 100h\nNOP\nEND", {{0, Bad}}, {1}},      {"MOVC A,@R0\nNOP\nEND", {{0, Bad}}, {1}},
        {"MOV DPTR,A\nNOP\nEND", {{0, Bad}}, {1}},    {"INC @DPTR\nNOP\nEND", {{0, Bad}}, {1}},
        {"MOV 30h,20h.1\nNOP\nEND", {{0, Bad}}, {1}}, {"foo\nNOP\nEND", {{0, Bad}}, {1}},
        {"NOP\n@\nNOP\nEND", {{1, Bad}}, {0, 2}},     {"MOV A,\nNOP\nPUSH A\nNOP\nEND", {{0, Bad}, {2, Bad}}, {1, 3}},
        {"NOP ? RET\nEND", {{0, Bad}}, {0, 0}},
    };
    for (const auto &c : cases) {
        const auto r = assembleText(c.source);
        EXPECT_EQ(syntaxErrors(r), c.errors) << c.source;
        std::vector<int> good;
        // Kind 0 is that of instructions; END leaves no entry in the expected lists.
        for (const LineRecord &l : r.records(0))
            if (l.errorMask == 0)
                good.push_back(l.line);
        EXPECT_EQ(good, c.goodLines) << c.source;
        EXPECT_EQ(r.outcome.errorCount, static_cast<int>(c.errors.size())) << c.source;
    }
}

TEST(RasmRecovery, ParseEndsAcceptedAfterErrors)
{
    Assembly a;
    a.StartPass(1);
    TextInput input("NOP\nPUSH A\nNOP\nMOV A,\nNOP");
    Scanner scanner(&input);
    Parser parser(scanner, a);
    // Returns 0 in spite of two syntax errors, so callers must look at errorCount to learn of
    // them.
    EXPECT_EQ(parser.ParseSource(), 0);
    EXPECT_EQ(a.statusText, "First Pass Completed");
    EXPECT_EQ(a.errorCount, 2);
}

TEST(RasmRecovery, StackOverflowGivesUp)
{
    // The parentheses balance, so the nesting depth alone makes this line fail.
    const std::string deep = "MOV A,#" + std::string(300, '(') + "1" + std::string(300, ')');
    Assembly a;
    a.StartPass(2);
    TextInput input("PUSH A\nNOP\n" + deep + "\nNOP\n");
    Scanner scanner(&input);
    Parser parser(scanner, a);
    // Unlike a syntax error, the overflow is not recovered from, and the return value says so.
    EXPECT_EQ(parser.ParseSource(), 1);
    EXPECT_EQ(a.statusText, "\nError : <syntax error> at line 0\n\nError : <parser stack overflow> at line 2\n");
    EXPECT_EQ(a.errorCount, 2);
    ASSERT_EQ(a.lines.size(), 3u);  // the NOP after the deep line is never read
    EXPECT_EQ(a.lines[2].kind, KIND_SYNTAX);
}

// A source without a statement counts as one syntax error, whether it is empty or holds just a
// comment.
TEST(RasmRecovery, ProgramNeedsOneStatement)
{
    for (const char *source : {"", "; only a comment\n"}) {
        const auto r = assembleText(source);
        EXPECT_EQ(syntaxErrors(r).size(), 1u) << source;
        EXPECT_EQ(r.outcome.errorCount, 1) << source;
    }
}

TEST(RasmRecovery, FatalScannerConditionFailsTheRun)
{
    testing::internal::CaptureStderr();
    // The 600-character name is longer than the scanner can hold as one token. The run stops in
    // the first pass, counts the condition as one error, and puts the message both in the status
    // text and on stderr.
    const auto r = assembleText("NOP\n" + std::string(600, 'n') + "\nNOP\nEND\n");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(r.outcome.fatal);
    EXPECT_EQ(r.outcome.errorCount, 1);
    EXPECT_EQ(r.outcome.passes, 1);
    EXPECT_NE(r.assembly->statusText.find("L0029"), std::string::npos);
    EXPECT_NE(err.find("L0029"), std::string::npos);

    // A source that cannot be read.
    std::FILE *folder = std::fopen(std::filesystem::temp_directory_path().c_str(), "r");
    // The case relies on the platform letting a folder be opened for reading, so that the failure
    // comes from the read.
    ASSERT_NE(folder, nullptr);
    FileInput input(folder);
    Assembly a;
    testing::internal::CaptureStderr();
    // The callback discards what it is given; only the outcome and the status text matter here.
    const PassOutcome unread = RunPasses(a, input, [](const std::string &) {});
    testing::internal::GetCapturedStderr();
    std::fclose(folder);
    EXPECT_TRUE(unread.fatal);
    EXPECT_EQ(unread.errorCount, 1);
    EXPECT_NE(a.statusText.find("L0048"), std::string::npos);
}
