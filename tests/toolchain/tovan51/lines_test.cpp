// Line syntax: labels, directives, controls and symbols.

#include "assemble_fixture.h"

#include <gtest/gtest.h>

namespace tovan51::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// An error entry that contains a tab starts with its line number and gets the source path put in
// front. One without a tab is a further error of the same source line and is compared as it
// stands.
struct LineCase {
    const char *source;
    std::uint16_t address;
    Bytes bytes;
    std::vector<std::string> errors;  // error file lines after the header
};

class Tovan51Lines : public ::testing::TestWithParam<LineCase> {};

TEST_P(Tovan51Lines, AssembleAsWritten)
{
    const LineCase &c = GetParam();
    // The test makes the directory itself because the expected error lines contain the full path
    // of prog.asm inside it.
    ScratchDir dir;
    Assembly run = assemble(dir, c.source);
    std::vector<std::string> expected;
    for (const std::string &e : c.errors)
        expected.push_back(e.find('\t') == std::string::npos ? e : dir.file("prog.asm") + "\t" + e);
    EXPECT_EQ(errorLines(run), expected);
    EXPECT_EQ(bytesAt(run, c.address, c.bytes.size()), c.bytes);
}

// A refused duplicate leaves the first definition in force: sjmp start at 2 goes from 4 back to 0,
// hence FC. A label in front of org takes the address before the move, so x is 1 and not 10h. A
// refused value still takes its space, which is why inc a after db 256,1 stands at 2. An EQU may
// name a later label: next is here+2, or 2, exactly the address after the sjmp, so the offset is
// 0.
INSTANTIATE_TEST_SUITE_P(
    Syntax, Tovan51Lines,
    ::testing::Values(
        // Labels with or without a colon; any case names the same label.
        LineCase{"loop:\tdjnz r7,loop\nloop2 djnz r6,loop2", 0, {0xDF, 0xFE, 0xDE, 0xFE}, {}},
        LineCase{"Start:\tnop\nSTART:\tnop\n\tsjmp start", 0, {0x00, 0x00, 0x80, 0xFC}, {"2\tDuplicate Label"}},
        LineCase{"here:\n\tnop\n\tsjmp HERE", 0, {0x00, 0x80, 0xFD}, {}},
        LineCase{"1abc: nop\n\tnop", 0, {0x00, 0x00}, {"1\tIllegal Label"}},
        LineCase{"1x: nop\n1x: nop", 0, {0x00, 0x00}, {"1\tIllegal Label", "2\tDuplicate Label", "Illegal Label"}},
        LineCase{"a$b\n\tnop", 0, {0x00}, {"1\tIllegal Label"}},
        LineCase{"x frob a\n\tnop", 0, {0x00}, {"1\tIllegal Op Code"}},
        // A label names the address of what follows it on the line.
        LineCase{"\tnop\ntbl: db 1,2\n\tmov dptr,#tbl", 3, {0x90, 0x00, 0x01}, {}},
        LineCase{"\tnop\nx org 10h\n\tmov a,#x", 0x10, {0x74, 0x01}, {}},
        // Data.
        LineCase{"\tdb \"AB\",0", 0, {0x41, 0x42, 0x00}, {}}, LineCase{"\tdb \"A\\\"B\"", 0, {0x41, 0x22, 0x42}, {}},
        LineCase{"\tDB 'a',1+2,low(1234h)", 0, {0x61, 0x03, 0x34}, {}},
        LineCase{"\tdw 1234h\n\tDW 1,0FFFFh", 0, {0x12, 0x34, 0x00, 0x01, 0xFF, 0xFF}, {}},
        LineCase{"\tdb fwd\nfwd:\tdw fwd", 0, {0x01, 0x00, 0x01}, {}}, LineCase{"\tdb", 0, {}, {"1\tOperand Expected"}},
        LineCase{"\tdw", 0, {}, {"1\tOperand Expected"}}, LineCase{"\tdb \"abc", 0, {}, {"1\tToo Many Operands"}},
        LineCase{"\tdb \"a;b\"", 0, {}, {"1\tToo Many Operands"}},  // the comment begins at the ;
        LineCase{"\tdb 256,1\n\tinc a", 2, {0x04}, {"1\tUnresolved Operand(s)"}},
        LineCase{"\tdw 10000h", 0, {0x00, 0x00}, {"1\tUnresolved Operand(s)"}},
        // org moves the counter either way.
        LineCase{"\torg 100h\n\tnop\n\torg 80h\n\tinc a", 0x80, {0x04}, {}},
        LineCase{"\tOrg 10h\n\tnop", 0x10, {0x00}, {}}, LineCase{"\torg\n\tnop", 0, {0x00}, {"1\tOperand Expected"}},
        LineCase{"\torg 1,2\n\tnop", 0, {0x00}, {"1\tToo Many Operands"}},
        // equ: a name for a text, evaluated where it is used.
        LineCase{"count equ 10\n\tmov a,#count", 0, {0x74, 0x0A}, {}},
        LineCase{"next equ here+2\nhere:\tsjmp next", 0, {0x80, 0x00}, {}}, LineCase{"\tequ 5\n\tnop", 0, {0x00}, {}},
        LineCase{"x equ x+1\n\tmov a,#x", 0, {}, {"2\tIllegal Operand"}},
        LineCase{"\tmov a,#5/0", 0, {}, {"1\tIllegal Operand"}},
        LineCase{"dup equ 1\ndup:\tnop", 0, {0x00}, {"2\tDuplicate Label"}},
        LineCase{"dup:\tnop\ndup equ 1", 0, {0x00}, {"2\tDuplicate Label"}},
        // Controls: only include acts.
        LineCase{"#list\n#NOCASE\n#case\n#object\n#symbol\n\tnop", 0, {0x00}, {}},
        LineCase{"#foo\n\tnop", 0, {0x00}, {"1\tIllegal Label"}},
        LineCase{"#include\n\tnop", 0, {0x00}, {"1\tOperand Expected"}},
        LineCase{"#include a.inc,b.inc\n\tnop", 0, {0x00}, {"1\tToo Many Operands"}},
        LineCase{"#include no-such-file.inc\n\tnop", 0, {0x00}, {"1\tIllegal Operand"}},
        // Blank and comment lines produce nothing.
        LineCase{"\n   \n; comment\n\t; indented comment\n\tnop ; trailing\n", 0, {0x00}, {}}));

// The source is read a block of 64 KB at a time: a CR LF split between two
// blocks is one line end, a line longer than a block is whole, and the
// last line needs no end.
TEST(Tovan51Lines, LinesAcrossReadBlocksKeepTheirEndsAndNumbers)
{
    ScratchDir dir;
    const std::string source = "; " + std::string(65533, 'x') + "\r\n" + "dup:\tnop\r" + "\tmov a,#1\n" + "; " +
        std::string(70000, 'y') + "\n" + "dup:\tinc a";
    Assembly run = assemble(dir, source);
    EXPECT_EQ(errorLines(run), (std::vector<std::string>{dir.file("prog.asm") + "\t5\tDuplicate Label"}));
    EXPECT_EQ(bytesAt(run, 0, 4), (Bytes{0x00, 0x74, 0x01, 0x04}));
}

// The source is gone through in two passes, yet the message may reach the callback only once. The
// second search starts one character after the first hit to prove that.
TEST(Tovan51Lines, DuplicateLabelIsReportedOnceWithItsText)
{
    Assembly run = assemble("Start:\tnop\nSTART:\tnop\n");
    EXPECT_EQ(run.result, 1);
    std::size_t first = run.messages.find("label already exists\r\n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(run.messages.find("label already exists", first + 1), std::string::npos);
}

TEST(Tovan51Lines, DataLinesHoldAtMost255BytesOr127Words)
{
    auto items = [](int n) {
        std::string list;
        // The remainder keeps each item below 200, so that all of them fit in a byte and only the
        // number of items can cause an error.
        for (int i = 0; i < n; ++i)
            list += (i ? "," : "") + std::to_string(i % 200);
        return list;
    };
    struct Limit {
        std::string line;
        bool tooMany;
    };
    // Pairs stand on either side of the limit. The characters of a string count singly towards it,
    // so 254 of them and one number make exactly 255 bytes.
    for (const Limit &limit : {Limit{"\tdb " + items(255), false}, Limit{"\tdb " + items(256), true},
                               Limit{"\tdb \"" + std::string(254, 'x') + "\",1", false},
                               Limit{"\tdb \"" + std::string(256, 'x') + "\"", true},
                               Limit{"\tdw " + items(127), false}, Limit{"\tdw " + items(128), true}}) {
        Assembly run = assemble(limit.line + "\n");
        // Only the first 8 characters of the line are printed, enough to tell db from dw without
        // the long list.
        EXPECT_EQ(run.result, limit.tooMany ? 1 : 0) << limit.line.substr(0, 8);
        EXPECT_EQ(run.err.find("Too Many Operands") != std::string::npos, limit.tooMany);
    }
    // A full dw line of 127 words takes 254 bytes, so the instruction after it must stand at 254.
    EXPECT_EQ(bytesAt(assemble("\tdw " + items(127) + "\n\tinc a\n"), 254, 1), (Bytes{0x04}));
}

// Names are looked up in the table of the chosen processor. The bit at 0AFh is called ea under
// code 0 but eal under code 2, where ea is unresolved. A name may also exist under two codes with
// different addresses: rcap2h gives 0CBh under code 3 and 0E0h under code 2.
TEST(Tovan51Lines, ProcessorCodeSelectsTheNames)
{
    EXPECT_EQ(bytesAt(assemble("\tsetb ea", 0), 0, 2), (Bytes{0xD2, 0xAF}));
    EXPECT_EQ(bytesAt(assemble("\tsetb ac", 0), 0, 2), (Bytes{0xD2, 0xD6}));
    Assembly code2 = assemble("\tsetb ea", 2);
    EXPECT_EQ(code2.result, 1);
    EXPECT_NE(code2.err.find("Unresolved Operand(s)"), std::string::npos);
    EXPECT_EQ(bytesAt(assemble("\tsetb eal", 2), 0, 2), (Bytes{0xD2, 0xAF}));
    EXPECT_EQ(bytesAt(assemble("\tmov a,rcap2h", 3), 0, 2), (Bytes{0xE5, 0xCB}));
    EXPECT_EQ(bytesAt(assemble("\tmov a,rcap2h", 2), 0, 2), (Bytes{0xE5, 0xE0}));
}

}  // namespace
}  // namespace tovan51::testing
