/*
 * Assembles short sources through assembleText and checks what comes out: code bytes, error masks,
 * addresses, the number of passes, status messages and relocation lines. The result offers the
 * same line records in several ways: lines() in order, records(0) for the instructions and
 * relocations() for the relocation lines. The relocation tests flatten those last records into
 * Reloc values, so that whole lists can be compared at once.
 */
#include "assemble_helper.h"

#include <gtest/gtest.h>

using namespace tovan51v2;
using tovan51v2::test::assembleText;

namespace {

// The bytes are checked even when mask is not 0, because a faulty instruction still produces code.
// The mask must match exactly, so an additional error bit fails the case.
struct InstructionCase {
    const char *source;  // the first instruction is the one checked
    std::vector<std::uint8_t> bytes;
    std::uint32_t mask;
};

}  // namespace

TEST(RasmInstructionCases, BytesAndErrors)
{
    // SJMP takes a plain number as the displacement itself, but an address as a target: 1+$ at 0
    // gives 1 - 2 = FFh, and far at 202 gives 200, beyond 127. Bit addresses are (byte - 20h) * 8
    // + bit, so 21h.1 is 9, while ACC.7 is 0E0h + 7. AJMP at 7FEh reaches 800h because its page is
    // that of the next instruction, 800h; ACALL at 100h is in another page. A wrong register is
    // still added to the opcode: @R2 gives 0E6h + 2 = 0E8h.
    const InstructionCase cases[] = {
        {"SJMP 5\nEND", {0x80, 0x05}, 0},
        {"SJMP far\nDS 200\nfar: NOP\nEND", {0x80, 0xC8}, E_BRANCH},
        {"SETB 20h.3\nEND", {0xD2, 0x03}, 0},
        {"ACC DATA 0E0h\nSETB ACC.7\nEND", {0xD2, 0xE7}, 0},
        {"SETB 30h.1\nEND", {0xD2, 0x81}, E_CONSTANT},
        {"SETB 0E1h.1\nEND", {0xD2, 0xE1}, E_CONSTANT},
        {"MOV A,#HIGH(1234h)\nEND", {0x74, 0x12}, 0},
        {"MOV A,#-1\nEND", {0x74, 0xFF}, 0},
        {"MOV A,#x\nEND", {0x74, 0x00}, E_UNRESOLVED},
        {"lab DATA 30h\nMOV DPTR,#lab\nEND", {0x90, 0x00, 0x30}, E_TYPES},
        {"MOV A,@R2\nEND", {0xE8}, E_REGISTER},
        {"MOVX A,@R7\nEND", {0xE9}, E_REGISTER},
        {"XSEG\nNOP\nEND", {0x00}, E_SEGMENT},
        {"CSEG AT 100h\nACALL 800h\nEND", {0x11, 0x00}, E_BRANCH},
        {"CSEG AT 7FEh\nAJMP 800h\nEND", {0x01, 0x00}, 0},
        {"MOV A,#99999\nEND", {0x74, 0x9F}, E_CONSTANT},
        {"LCALL 1234h+5*2\nEND", {0x12, 0x12, 0x3E}, 0},
        {"ACC DATA 0E0h\nF BIT ACC.7\nSETB F\nEND", {0xD2, 0xE7}, 0},
        {"F2 BIT 21h.1\nCLR F2\nEND", {0xC2, 0x09}, 0},
        {"FLAG.1 BIT 20h\nSETB FLAG.1\nEND", {0xD2, 0x20}, 0},
        {"x SET 1\nx SET 2\nMOV A,#x\nEND", {0x74, 0x02}, 0},
        {"MOV 20h.1,C\nEND", {0x92, 0x01}, 0},
        {"d DATA 30h\nCLR d\nEND", {0xC2, 0x30}, E_TYPES},
        {"JB 9,$\nEND", {0x20, 0x09, 0xFD}, 0},
        {"SJMP $+2\nEND", {0x80, 0x00}, 0},
        {"SJMP 1+$\nEND", {0x80, 0xFF}, 0},
    };
    for (const InstructionCase &c : cases) {
        const auto r = assembleText(c.source);
        const auto instructions = r.records(0);
        // Guards the [0] below. Inside the test body a failed ASSERT ends the whole test, so the
        // remaining cases do not run.
        ASSERT_FALSE(instructions.empty()) << c.source;
        EXPECT_EQ(instructions[0].codeBytes(), c.bytes) << c.source;
        EXPECT_EQ(instructions[0].errorMask, c.mask) << c.source;
    }
}

TEST(RasmInstructionCases, WrongSegmentStillAdvances)
{
    // Both NOPs are errors in XSEG, hence the count of 2, yet the first still takes up its byte
    // and puts the second at address 1. Without that, one error would shift the addresses of all
    // that follows.
    const auto r = assembleText("XSEG\nNOP\nx: NOP\nEND");
    EXPECT_EQ(r.records(0)[1].address, 1);
    EXPECT_EQ(r.outcome.errorCount, 2);
}

TEST(RasmInstructionCases, OneLineHoldsSeveralStatements)
{
    // A statement ends where its operands end, not at a line break. The label has a record of its
    // own, so the instructions are at index 1 and 2, and the second starts at address 2 after the
    // two bytes of the first.
    const auto r = assembleText("x: mov a,#1 mov a,#2 END");
    ASSERT_EQ(r.lines().size(), 4u);
    EXPECT_EQ(r.lines()[0].kind, KIND_LABEL);
    EXPECT_EQ(r.lines()[1].codeBytes(), (std::vector<std::uint8_t>{0x74, 0x01}));
    EXPECT_EQ(r.lines()[2].codeBytes(), (std::vector<std::uint8_t>{0x74, 0x02}));
    EXPECT_EQ(r.lines()[2].address, 2);
    EXPECT_EQ(r.outcome.errorCount, 0);
}

TEST(RasmInstructionCases, ForwardReferenceTakesTwoPasses)
{
    // With no forward reference the first pass is final, and no second one is queued or reported.
    const auto once = assembleText("NOP\nEND");
    EXPECT_EQ(once.outcome.passes, 1);
    EXPECT_EQ(once.assembly->statusText, "Assembled in a Single Pass\n");
    EXPECT_EQ(once.queued, (std::vector<std::string>{"Pass 1 error count = 0"}));

    // Pass 1 counts both uses of fwd as errors; pass 2 knows its address, and the outcome holds
    // the count of that last pass, not the sum. With fwd at 2 + 3 = 5, SJMP stores 5 - 2 = 3 and
    // LJMP stores 0005h.
    const auto twice = assembleText("SJMP fwd\nLJMP fwd\nfwd: NOP\nEND");
    EXPECT_EQ(twice.outcome.passes, 2);
    EXPECT_EQ(twice.outcome.errorCount, 0);
    EXPECT_EQ(twice.assembly->statusText, "0 Errors in Pass 2\n");
    EXPECT_EQ(twice.queued, (std::vector<std::string>{"Pass 1 error count = 2", "Pass 2 error count = 0"}));
    EXPECT_EQ(twice.records(0)[0].codeBytes(), (std::vector<std::uint8_t>{0x80, 0x03}));
    EXPECT_EQ(twice.records(0)[1].codeBytes(), (std::vector<std::uint8_t>{0x02, 0x00, 0x05}));

    // A forward reference inside an expression forces the second pass too.
    const auto inside = assembleText("MOV A,#5-fwd\nfwd EQU 2\nEND");
    // The second pass sees fwd as 2 and stores 5 - 2 = 3.
    EXPECT_EQ(inside.outcome.passes, 2);
    EXPECT_EQ(inside.records(0)[0].codeBytes(), (std::vector<std::uint8_t>{0x74, 0x03}));

    // A name that is never defined stays an error in the final result, unlike a forward reference.
    const auto never = assembleText("MOV A,#x\nEND");
    EXPECT_EQ(never.outcome.errorCount, 1);
    EXPECT_EQ(never.records(0)[0].errorMask, E_UNRESOLVED);
}

namespace {

// Here segment is a segment number, or an external's index when type has the external bit, as in
// 0x840 against 0x40 for a CODE label. The defaulted comparison lets EXPECT_EQ compare whole
// vectors.
struct Reloc {
    int kind;
    int address;
    int value;
    int segment;
    int type;
    bool operator==(const Reloc &) const = default;
};

// GoogleTest prints a failed comparison through this operator, and finds it because it is in the
// same namespace as Reloc. Hexadecimal matches the way types are written in the cases.
std::ostream &operator<<(std::ostream &out, const Reloc &r)
{
    return out << std::hex << "{kind " << r.kind << " @" << r.address << " v=" << r.value << " seg=" << r.segment
               << " type=" << r.type << "}";
}

// Keeps the order of the lines, so the cases also check the order in which relocations are
// written.
std::vector<Reloc> relocationsOf(const tovan51v2::test::Assembled &r)
{
    std::vector<Reloc> out;
    for (const LineRecord &l : r.relocations())
        out.push_back({l.relocationKind(), l.address, l.operandValue(), l.operandSegment(), l.operandType()});
    return out;
}

}  // namespace

TEST(RasmInstructionCases, RelocationLines)
{
    // The address is that of the byte to patch, not of the instruction: LCALL at 10h relocates at
    // 11h. ACALL relocates at its own first byte, 13h, since its opcode holds part of the target.
    // MOV x,y stores the source first, so x is at byte 2 and y at byte 1. For g.3, g is at byte 1
    // of its segment, giving 1 * 8 + 3 = 11. In DW each character takes a word, so l after "AB" is
    // at 4. A jump within one segment needs no relocation, as the distance is fixed.
    const struct {
        const char *source;
        std::vector<Reloc> expected;
    } cases[] = {
        {"EXTRN CODE ext\nLCALL ext\nEND", {{REL_WORD, 1, 0, 0, 0x840}}},
        {"EXTRN CODE ea, eb\nCSEG AT 10h\nLCALL eb\nACALL ea\nEND",
         {{REL_WORD, 0x11, 0, 1, 0x840}, {REL_BLOCK, 0x13, 0, 0, 0x840}}},
        // Branches to another segment or an external: the linker computes them.
        {"EXTRN CODE ext\nSJMP ext\nEND", {{REL_RELATIVE, 1, 0, 0, 0x840}}},
        {"EXTRN CODE ext\nCJNE A,#1,ext\nEND", {{REL_RELATIVE, 2, 0, 0, 0x840}}},
        {"c1 SEGMENT CODE\nc2 SEGMENT CODE\nRSEG c2\nNOP\nt2: NOP\nRSEG c1\nSJMP t2\nEND",
         {{REL_RELATIVE, 1, 1, 2, 0x40}}},
        {"c1 SEGMENT CODE\nRSEG c1\nt: NOP\nSJMP t\nEND", {}},
        {"cs SEGMENT CODE\nRSEG cs\nlab: NOP\nMOV DPTR,#lab\nEND", {{REL_WORD, 2, 0, 1, 0x40}}},
        {"d SEGMENT DATA\nRSEG d\nv: DS 1\nCSEG\nMOV A,#v\nEND", {{REL_LOW, 1, 0, 1, 0x08}}},
        // Destination before source, each at its own byte.
        {"d SEGMENT DATA\nRSEG d\nx: DS 1\ny: DS 1\nCSEG\nMOV x,y\nEND",
         {{REL_LOW, 2, 0, 1, 0x08}, {REL_LOW, 1, 1, 1, 0x08}}},
        {"d SEGMENT DATA\nRSEG d\nx: DS 1\nCSEG\nMOV x,#x\nEND", {{REL_LOW, 1, 0, 1, 0x08}, {REL_LOW, 2, 0, 1, 0x08}}},
        // A relocatable selector carries the bit's distance from the segment start.
        {"d SEGMENT DATA BITADDRESSABLE\nRSEG d\nf: DS 1\ng: DS 1\nCSEG\nSETB g.3\nEND", {{REL_BIT, 1, 11, 1, 0x1008}}},
        {"b SEGMENT BIT\nRSEG b\nDBIT 2\nfl: DBIT 1\nCSEG\nJB fl,$\nEND", {{REL_LOW, 1, 2, 1, 0x80}}},
        // An EQU symbol takes its expression's segment.
        {"cs SEGMENT CODE\nRSEG cs\nN EQU 5\nMOV A,#N\nEND", {}},
        {"cs SEGMENT CODE\nRSEG cs\nl: NOP\nL2 EQU l+1\nLJMP L2\nEND", {{REL_WORD, 2, 1, 1, 0x02}}},
        // + and - keep the segment where it belongs.
        {"cs SEGMENT CODE\nRSEG cs\nl1: NOP\nl2: NOP\nMOV A,#l2-l1\nEND", {}},
        {"cs SEGMENT CODE\nRSEG cs\nl1: NOP\nMOV DPTR,#5+l1\nEND", {{REL_WORD, 2, 5, 1, 0x40}}},
        // DB and DW items relocate at their own bytes, strings never.
        {"cs SEGMENT CODE\nRSEG cs\nl: DB \"AB\", l, 5, l\nEND",
         {{REL_BYTE, 2, 0, 1, 0x40}, {REL_BYTE, 4, 0, 1, 0x40}}},
        {"cs SEGMENT CODE\nRSEG cs\nl: DW \"AB\", l\nEND", {{REL_WORD, 4, 0, 1, 0x40}}},
        // A line with errors gets no relocation lines.
        {"EXTRN CODE ext\nXSEG\nLCALL ext\nEND", {}},
    };
    for (const auto &c : cases) {
        const auto r = assembleText(c.source);
        EXPECT_EQ(relocationsOf(r), c.expected) << c.source;
        // The expected outcome is read from the source text: a case with XSEG must have errors and
        // any other must have none. A new failing case without XSEG would need this condition
        // changed.
        const bool errorExpected = std::string(c.source).find("XSEG") != std::string::npos;
        EXPECT_EQ(r.outcome.errorCount == 0, !errorExpected) << c.source;
    }
}

TEST(RasmInstructionCases, ExternalCallBytesAndRecord)
{
    // The relocation line directly follows its instruction, whose operand bytes stay 0. Its kind
    // is KIND_RELOCATION plus the relocation kind, and its last two bytes hold the type 0840h,
    // high byte first. With such a line present, IsAbsolute must say no.
    const auto r = assembleText("EXTRN CODE ext\nLCALL ext\nEND");
    ASSERT_GE(r.lines().size(), 2u);
    EXPECT_EQ(r.lines()[0].kind, 3);
    EXPECT_EQ(r.lines()[0].codeBytes(), (std::vector<std::uint8_t>{0x12, 0x00, 0x00}));
    EXPECT_EQ(r.lines()[1].kind, KIND_RELOCATION + REL_WORD);
    EXPECT_EQ(r.lines()[1].bytes, (std::array<std::uint8_t, 5>{0x00, 0x00, 0x00, 0x08, 0x40}));
    EXPECT_FALSE(IsAbsolute(r.lines()));
}
