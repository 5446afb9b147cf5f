/*
 * Checks the MCS-51 instruction table and the functions that read it. The table's lengths and
 * cycles are first held against an opcode map written out here; lookups from mnemonic and operands
 * back to an opcode follow, then the placing and reading of operand bytes. The last test joins
 * these: it renders instructions from the table, has as31 assemble them and compares the result
 * with the bytes the table places. Opcode A5H has no instruction, so loops that need a form skip
 * it.
 */
#include "isa51/isa51.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using isa51::Form;
using isa51::Mnemonic;
using isa51::Operand;

namespace {

// Lengths and machine cycles from the published MCS-51 opcode map, one row
// of sixteen opcodes per string (A5H, undefined, counts as 1 byte, 1 cycle).
constexpr const char *kLengths[16] = {"1231121111111111", "3231121111111111", "3211221111111111", "3211221111111111",
                                      "2223221111111111", "2223221111111111", "2223221111111111", "2221232222222222",
                                      "2221132222222222", "3221221111111111", "2221112222222222", "2221333333333333",
                                      "2221121111111111", "2221131122222222", "1211121111111111", "1211121111111111"};
constexpr const char *kCycles[16] = {"1221111111111111", "2221111111111111", "2221111111111111", "2221111111111111",
                                     "2212111111111111", "2212111111111111", "2212111111111111", "2222121111111111",
                                     "2222422222222222", "2222111111111111", "2212412222222222", "2211222222222222",
                                     "2211111111111111", "2211121122222222", "2222111111111111", "2222111111111111"};

// The high digit of the opcode picks the string and the low digit the character in it. For 84H,
// row 8 and column 4 give length '1' and cycles '4'.
TEST(Isa51Table, LengthsAndCyclesMatchTheOpcodeMap)
{
    for (int op = 0; op < 256; ++op) {
        const isa51::Entry &e = isa51::entry(static_cast<std::uint8_t>(op));
        EXPECT_EQ(e.length, kLengths[op >> 4][op & 15] - '0') << "opcode " << std::hex << op;
        EXPECT_EQ(e.cycles, kCycles[op >> 4][op & 15] - '0') << "opcode " << std::hex << op;
    }
}

TEST(Isa51Table, OnlyA5IsUndefined)
{
    for (int op = 0; op < 256; ++op)
        EXPECT_EQ(isa51::entry(static_cast<std::uint8_t>(op)).mnemonic == Mnemonic::Undefined, op == 0xA5)
            << std::hex << op;
}

TEST(Isa51Table, EveryFormLooksUpItsOpcode)
{
    for (int op = 0; op < 256; ++op) {
        if (op == 0xA5)
            continue;
        const isa51::Entry &e = isa51::entry(static_cast<std::uint8_t>(op));
        auto forms = isa51::formsOf(static_cast<std::uint8_t>(op));
        // Only the first e.count forms belong to the instruction, so the span leaves out the rest
        // of the array.
        auto found = isa51::findOpcode(e.mnemonic, std::span<const Form>(forms.data(), e.count));
        ASSERT_TRUE(found) << std::hex << op;
        // The top three bits of an ACALL or AJMP opcode are part of the target address, which a
        // lookup by form does not know. It therefore returns the page 0 opcode: E1H is found as
        // 01H, and F1H as 11H.
        int expected = (e.mnemonic == Mnemonic::ACALL || e.mnemonic == Mnemonic::AJMP) ? (op & 0x1F) : op;
        EXPECT_EQ(*found, expected) << std::hex << op;
    }
}

// Each written shape (mnemonic and operand kinds, registers aside) is one
// form, listed once under its mnemonic; every opcode of the shape maps to it.
TEST(Isa51Table, FormOpcodesListEveryShapeOnce)
{
    std::set<std::pair<Mnemonic, std::vector<Operand>>> shapes;
    for (int op = 0; op < 256; ++op) {
        if (op == 0xA5)
            continue;
        const isa51::Entry &e = isa51::entry(static_cast<std::uint8_t>(op));
        // Only the operand kinds are kept, without register numbers, so the eight opcodes of MOV
        // Rn,A fall together into one shape.
        const std::vector<Operand> kinds(e.operands.begin(), e.operands.begin() + e.count);
        shapes.insert({e.mnemonic, kinds});
        int matches = 0;
        for (std::uint8_t f : isa51::formOpcodes(e.mnemonic)) {
            const isa51::Entry &x = isa51::entry(f);
            if (std::vector<Operand>(x.operands.begin(), x.operands.begin() + x.count) == kinds) {
                ++matches;
                // The listed opcode stands for its whole group and is the one with register 0: for
                // FDH, MOV R5,A, that is F8H, MOV R0,A.
                EXPECT_EQ(f, isa51::formOpcode(static_cast<std::uint8_t>(op))) << std::hex << op;
                EXPECT_EQ(x.reg, 0) << std::hex << op;
            }
        }
        EXPECT_EQ(matches, 1) << std::hex << op;
    }
    std::size_t listed = 0;
    for (int i = 0; i < isa51::kMnemonicCount; ++i)
        listed += isa51::formOpcodes(static_cast<Mnemonic>(i)).size();
    // The check above finds a shape that is missing or doubled under its own mnemonic. Equal
    // totals also rule out listed opcodes that belong to no shape of the chip.
    EXPECT_EQ(listed, shapes.size());
    EXPECT_TRUE(isa51::formOpcodes(Mnemonic::Undefined).empty());
}

// The target must share its top five address bits with the next instruction, not with the jump
// itself. For next 0800H and target 0F23H both give 0800H under the mask F800H; 07FFH gives 0000H
// and is out of reach.
TEST(Isa51Table, Addr11ReachesOnlyTheBlockOfTheNextInstruction)
{
    const struct {
        std::uint16_t next;
        std::uint16_t target;
        bool reaches;
    } cases[] = {
        {0x0800, 0x0F23, true},  // an AJMP at 07FEH already jumps from block 0800H
        {0x0800, 0x07FF, false}, {0x0002, 0x07FF, true},  {0x0002, 0x0800, false},
        {0xF800, 0xFFFF, true},  {0x0000, 0xF800, false},  // the top block and the bottom one differ
    };
    for (const auto &c : cases)
        EXPECT_EQ(isa51::addr11Reaches(c.next, c.target), c.reaches) << std::hex << c.next << " " << c.target;
    // The paged instructions are AJMP and ACALL, whose opcodes end in the digit 1 in all sixteen
    // rows.
    for (int op = 0; op < 256; ++op)
        EXPECT_EQ(isa51::isPaged(static_cast<std::uint8_t>(op)), (op & 0x0F) == 0x01) << std::hex << op;
}

// These are near misses that a loose lookup could accept. Register numbers need a range check: INC
// @Ri starts at 06H, so a register of 2 would give 08H, which is INC R0, and 8 added to F8H no
// longer fits a byte. Operands too many, as in NOP A, must fail as well.
TEST(Isa51Table, FormsTheChipLacksAreNotFound)
{
    struct Case {
        Mnemonic m;
        std::vector<Form> forms;
    };
    const Case cases[] = {
        {Mnemonic::MOV, {{Operand::A}, {Operand::A}}},
        {Mnemonic::MOV, {{Operand::C}, {Operand::NotBit}}},
        {Mnemonic::PUSH, {{Operand::A}}},
        {Mnemonic::JMP, {{Operand::Addr16}}},
        {Mnemonic::MOVC, {{Operand::A}, {Operand::AtDPTR}}},
        {Mnemonic::INC, {{Operand::AtRi, 2}}},
        {Mnemonic::MOV, {{Operand::Rn, 8}, {Operand::A}}},
        {Mnemonic::MOV, {{Operand::Rn, 1}, {Operand::Rn, 2}}},
        {Mnemonic::Undefined, {}},
        {Mnemonic::NOP, {{Operand::A}}},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(isa51::findOpcode(c.m, c.forms)) << isa51::mnemonicName(c.m);
}

// The register number is added to the opcode of register 0: F8H + 5 is FDH for MOV R5,A, and D8H +
// 7 is DFH for DJNZ R7.
TEST(Isa51Table, RegisterFormsCarryTheirNumber)
{
    EXPECT_EQ(isa51::findOpcode(Mnemonic::MOV, {{Operand::Rn, 5}, {Operand::A}}), 0xFD);
    EXPECT_EQ(isa51::findOpcode(Mnemonic::MOVX, {{Operand::AtRi, 1}, {Operand::A}}), 0xF3);
    EXPECT_EQ(isa51::findOpcode(Mnemonic::XCHD, {{Operand::A}, {Operand::AtRi, 0}}), 0xD6);
    EXPECT_EQ(isa51::findOpcode(Mnemonic::DJNZ, {{Operand::Rn, 7}, {Operand::Rel}}), 0xDF);
    // Being a static_assert, this also requires findOpcode to stay usable in constant expressions.
    static_assert(isa51::findOpcode(Mnemonic::CJNE, {{Operand::AtRi, 1}, {Operand::Immediate}, {Operand::Rel}}) ==
                  0xB7);
}

TEST(Isa51Table, MnemonicNamesRoundTripWithoutRegardToCase)
{
    for (int i = 0; i < isa51::kMnemonicCount; ++i) {
        auto m = static_cast<Mnemonic>(i);
        std::string lower(isa51::mnemonicName(m));
        // tolower is undefined for negative values other than EOF, hence the cast to unsigned char
        // first.
        for (char &c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(isa51::mnemonicFromName(lower), m);
        EXPECT_EQ(isa51::mnemonicFromName(isa51::mnemonicName(m)), m);
    }
    // CALL is a generic name that assemblers resolve to ACALL or LCALL, not an instruction of its
    // own. MOVXX shows that a name beginning with a valid mnemonic is not enough.
    EXPECT_FALSE(isa51::mnemonicFromName("CALL"));
    EXPECT_FALSE(isa51::mnemonicFromName("???"));
    EXPECT_FALSE(isa51::mnemonicFromName("MOVXX"));
    EXPECT_FALSE(isa51::mnemonicFromName(""));
}

// One encoding case. The fields stand in written operand order, one for each operand up to the
// last one given: a register is its number, A and DPTR are 0, and a relative operand is its signed
// distance. The bytes are in memory order, which can differ.
struct Layout {
    int op;
    std::vector<int> fields;
    std::vector<std::uint8_t> bytes;
};

TEST(Isa51Table, OperandBytesAreLaidOutAsTheChipReadsThem)
{
    const Layout cases[] = {
        {0x85, {0x40, 0x30}, {0x85, 0x30, 0x40}},   // MOV dst,src: src first
        {0x75, {0x40, 0x99}, {0x75, 0x40, 0x99}},   // MOV direct,#data
        {0xB5, {0, 0x30, -2}, {0xB5, 0x30, 0xFE}},  // CJNE A,direct,rel
        {0xBB, {3, 0x7F, 5}, {0xBB, 0x7F, 0x05}},   // CJNE R3,#data,rel
        {0x10, {0x2B, -128}, {0x10, 0x2B, 0x80}},   // JBC bit,rel
        {0x90, {0, 0x1234}, {0x90, 0x12, 0x34}},    // MOV DPTR,#data16
        {0x02, {0xBEEF}, {0x02, 0xBE, 0xEF}},       // LJMP
        {0x11, {0x5A5}, {0xB1, 0xA5}},              // ACALL page 5
        {0x01, {0x7FF}, {0xE1, 0xFF}},              // AJMP page 7
        {0xD5, {0x20, 127}, {0xD5, 0x20, 0x7F}},    // DJNZ direct,rel
        {0x86, {0x44, 0}, {0x86, 0x44}},            // MOV direct,@R0
    };
    for (const Layout &c : cases) {
        std::uint8_t bytes[3] = {};
        // The opcode goes in first because an 11-bit target also changes byte 0. For ACALL 5A5H,
        // page 5 shifted left by five is A0H, which with 11H makes B1H; the low byte A5H follows.
        isa51::placeOpcode(static_cast<std::uint8_t>(c.op), bytes);
        for (std::size_t i = 0; i < c.fields.size(); ++i)
            isa51::placeOperand(static_cast<std::uint8_t>(c.op), static_cast<int>(i), c.fields[i], bytes);
        ASSERT_EQ(isa51::entry(bytes[0]).length, c.bytes.size()) << std::hex << c.op;
        for (std::size_t k = 0; k < c.bytes.size(); ++k)
            EXPECT_EQ(bytes[k], c.bytes[k]) << std::hex << c.op << " byte " << k;
        // Reading the fields back works from the bytes alone, so the page has to come out of byte
        // 0 and a distance such as FEH has to return as -2.
        for (std::size_t i = 0; i < c.fields.size(); ++i)
            EXPECT_EQ(isa51::operandField(bytes, static_cast<int>(i)), c.fields[i]) << std::hex << c.op;
    }
}

// Both kinds of target start from the address after the instruction. SJMP at 1000H with FEH gives
// 1002H - 2 = 1000H; at FFFCH with 05H the sum 10003H wraps to 0003H.
TEST(Isa51Table, RelativeAndPageTargetsDependOnTheAddress)
{
    const std::uint8_t sjmp[] = {0x80, 0xFE};
    EXPECT_EQ(isa51::operandValue(sjmp, 0, 0x1000), 0x1000);
    const std::uint8_t wrap[] = {0x80, 0x05};
    EXPECT_EQ(isa51::operandValue(wrap, 0, 0xFFFC), 0x0003);
    const std::uint8_t ajmp[] = {0x61, 0x23};                 // page 3
    // The block comes from the next address, 2800H, and page 3 adds 300H, so the low byte 23H
    // makes 2B23H. From 2000H the next address is 2002H, and the block stays 2000H.
    EXPECT_EQ(isa51::operandValue(ajmp, 0, 0x27FE), 0x2B23);  // next is 0x2800
    EXPECT_EQ(isa51::operandValue(ajmp, 0, 0x2000), 0x2323);
}

// Renders operand i the way as31 reads it, with the value given.
std::string asText(Operand o, int reg, int value)
{
    char buf[32];
    switch (o) {
    case Operand::Rn: std::snprintf(buf, sizeof buf, "R%d", reg); return buf;
    case Operand::AtRi: std::snprintf(buf, sizeof buf, "@R%d", reg); return buf;
    // The 0 in front keeps a number that starts with a letter from being read as a symbol: BEEFH
    // is written 0BEEFH. It does no harm before a digit.
    case Operand::Immediate:
    case Operand::Immediate16: std::snprintf(buf, sizeof buf, "#0%XH", value); return buf;
    case Operand::NotBit: std::snprintf(buf, sizeof buf, "/0%XH", value); return buf;
    case Operand::Direct:
    case Operand::Bit:
    case Operand::Rel:
    case Operand::Addr11:
    case Operand::Addr16: std::snprintf(buf, sizeof buf, "0%XH", value); return buf;
    default: return std::string(isa51::fixedOperandName(o));
    }
}

// Every opcode, rendered from the table and assembled by as31, gives the
// bytes the table places: mnemonics, forms and byte layout all checked.
TEST(Isa51Table, As31AssemblesEveryFormToTheTableBytes)
{
    namespace fs = std::filesystem;
    const suite_test::ScratchDir scratch;
    const fs::path &dir = scratch.path();
    std::ostringstream src;
    std::map<int, std::uint8_t> expected;
    for (int op = 0; op < 256; ++op) {
        if (op == 0xA5)
            continue;
        const isa51::Entry &e = isa51::entry(static_cast<std::uint8_t>(op));
        // Eight bytes per opcode leave room for the longest instruction and let the failure text
        // get the opcode back as address / 8. The code also stays below 0800H, so the 11-bit
        // targets lie in the same block as the jumps.
        int pc = op * 8;
        std::uint8_t bytes[3] = {};
        isa51::placeOpcode(static_cast<std::uint8_t>(op), bytes);
        std::string line = std::string(isa51::mnemonicName(e.mnemonic));
        int directs = 0;
        for (int i = 0; i < e.count; ++i) {
            Operand o = e.operands[i];
            int field = 0, text = 0;
            switch (o) {
            // The two addresses of MOV direct,direct differ, so swapped source and destination
            // bytes would show.
            case Operand::Direct: field = text = directs++ ? 0x41 : 0x30; break;
            case Operand::Immediate: field = text = 0x5A; break;
            case Operand::Immediate16: field = text = 0x1234; break;
            case Operand::Bit:
            case Operand::NotBit: field = text = 0x2B; break;
            case Operand::Addr16: field = text = 0xBEEF; break;
            case Operand::Rel:
                // The table takes the signed distance, while as31 takes the absolute target and
                // works the distance out. SJMP stands at 400H and is 2 bytes long, so its text
                // names 3FFH and its second byte is FDH.
                field = -3;
                text = pc + e.length - 3;
                break;
            // The page is taken from the opcode's own top bits, so as31 has to arrive at this very
            // opcode: for E1H the target is 734H.
            case Operand::Addr11: field = text = ((op >> 5) << 8) | 0x34; break;
            default: break;
            }
            isa51::placeOperand(static_cast<std::uint8_t>(op), i, field, bytes);
            line += (i ? "," : " ") + asText(o, e.reg, text);
        }
        // Placing an 11-bit operand writes page bits into byte 0; they must agree with the opcode
        // the loop started from.
        ASSERT_EQ(bytes[0], op) << line;
        for (int k = 0; k < e.length; ++k)
            expected[pc + k] = bytes[k];
        src << "\t.org 0" << std::hex << std::uppercase << pc << "H\n\t" << line << "\n";
    }
    const fs::path asmFile = scratch.write("all.asm", src.str());
    fs::path out = dir / "all.byte";
    std::string cmd = std::string(SUITE_TOOL_AS31) + " -Fbyte -O" + out.string() + " " + asmFile.string() + " >" +
        (dir / "log").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << src.str();
    std::ifstream in(out);
    std::map<int, std::uint8_t> got;
    std::string addr, byte;
    while (in >> addr >> byte)
        got[std::stoi(addr, nullptr, 16)] = static_cast<std::uint8_t>(std::stoi(byte, nullptr, 16));
    // The sizes are compared first because got[a] below inserts a 0 for an absent address, which
    // would pass for a real 00 byte such as NOP.
    ASSERT_EQ(got.size(), expected.size());
    for (auto [a, b] : expected)
        EXPECT_EQ(got[a], b) << "address " << std::hex << a << " opcode " << (a / 8);
}

}  // namespace
