/*
 * Runs operand checks on hand-built operands, with no scanner or parser in between, and compares
 * the encoded byte and the error mask with tables. The op helper packs value, type bits and
 * segment into one operand; the segment is 0 unless a case needs another. The functions under test
 * first judge whether a type is admitted, then encode a bit address or a branch displacement, or
 * leave the result to the linker. Expected bytes are listed for failing rows too, so the byte put
 * out next to an error is fixed as well.
 */
#include "assemble_helper.h"
#include "operand_checks.h"

#include <gtest/gtest.h>

using namespace tovan51v2;

namespace {

Operand op(int value, int type, int segment = 0) { return tovan51v2::test::operand(value, type, segment); }

}  // namespace

TEST(RasmOperandChecks, ClassesAdmitTheirTypes)
{
    // VT_EXTERNAL alone is an error even where externals are admitted. It has to come with another
    // type bit, as in VT_CODE | VT_EXTERNAL, which passes in the same class.
    const struct {
        int type;
        int mask;
        std::uint32_t errors;
    } cases[] = {
        {VT_MALFORMED, CLASS_DIRECT, E_CONSTANT},
        {VT_UNRESOLVED, CLASS_IMMEDIATE, E_UNRESOLVED},
        {VT_EXTERNAL, CLASS_CODE_ADDRESS, E_UNRESOLVED_EXPR},
        // code address: number, set, xdata, code, external
        {VT_NUMBER, CLASS_CODE_ADDRESS, 0},
        {VT_SET, CLASS_CODE_ADDRESS, 0},
        {VT_XDATA, CLASS_CODE_ADDRESS, 0},
        {VT_CODE, CLASS_CODE_ADDRESS, 0},
        {VT_CODE | VT_EXTERNAL, CLASS_CODE_ADDRESS, 0},
        {VT_DATA, CLASS_CODE_ADDRESS, E_TYPES},
        {VT_BIT, CLASS_CODE_ADDRESS, E_TYPES},
        // direct: everything but the bit selector alone
        {VT_DATA, CLASS_DIRECT, 0},
        {VT_IDATA, CLASS_DIRECT, 0},
        {VT_BIT, CLASS_DIRECT, 0},
        {VT_CODE, CLASS_DIRECT, 0},
        {VT_OTHER, CLASS_DIRECT, E_TYPES},
        // immediate: number, set, data, idata, external
        {VT_IDATA, CLASS_IMMEDIATE, 0},
        {VT_DATA | VT_EXTERNAL, CLASS_IMMEDIATE, 0},
        {VT_CODE, CLASS_IMMEDIATE, E_TYPES},
        {VT_XDATA, CLASS_IMMEDIATE, E_TYPES},
        // bit: number, set, bit, external, bit selector
        {VT_BIT, CLASS_BIT, 0},
        {VT_DATA | VT_BITSEL, CLASS_BIT, 0},
        {VT_DATA, CLASS_BIT, E_TYPES},
        {VT_CODE, CLASS_BIT, E_TYPES},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CheckOperand(c.type, c.mask), c.errors) << std::hex << c.type << " in " << c.mask;
}

// A bit selector holds the byte address in the high half and the bit number in the low half. Bytes
// from 20h on map to (byte - 20h) × 8 + bit, so 0x2F07 gives 0x0F × 8 + 7 = 0x7F. From 80h on the
// bit number joins the byte address, so 0xE007 gives 0xE7.
TEST(RasmOperandChecks, ConvertBitSelectors)
{
    const struct {
        Operand bit;
        // Checked even when an error is expected: 0x3001 still yields 0x10 × 8 + 1 = 0x81, and
        // 0x1F01 yields -8 + 1, which is 0xF9 in eight bits.
        int byte;
        std::uint32_t errors;
    } cases[] = {
        {op(0x2003, VT_NUMBER | VT_BITSEL), 0x03, 0},  // 20h.3
        {op(0x2F07, VT_NUMBER | VT_BITSEL), 0x7F, 0},  // 2Fh.7
        {op(0xE007, VT_DATA | VT_BITSEL), 0xE7, 0},    // ACC.7
        {op(0x8000, VT_NUMBER | VT_BITSEL), 0x80, 0},
        {op(0x3001, VT_NUMBER | VT_BITSEL), 0x81, E_CONSTANT},  // 30h.1 lies past the bit area
        {op(0x1F01, VT_NUMBER | VT_BITSEL), 0xF9, E_CONSTANT},
        {op(0xE101, VT_DATA | VT_BITSEL), 0xE1, E_CONSTANT},    // 0E1h.1: no bit-addressable SFR
        {op(0x2009, VT_NUMBER | VT_BITSEL), 0x09, E_CONSTANT},  // bit 9
        {op(0x35, VT_BIT), 0x35, 0},                            // a bit address as it is
        {op(0x0103, VT_DATA | VT_BITSEL, 2), 0x03, 0},          // relocatable: the linker converts
        {op(0x0002, VT_DATA | VT_BITSEL | VT_EXTERNAL, 1), 0x02, 0},
    };
    for (const auto &c : cases) {
        const ByteResult r = ConvertBit(c.bit);
        EXPECT_EQ(r.byte, c.byte) << std::hex << c.bit.value;
        EXPECT_EQ(r.errors, c.errors) << std::hex << c.bit.value;
    }
}

// The linker makes a bit address of offset + base × 8; the offset must be
// the bit's distance from the segment start, not byte×256+bit.
TEST(RasmOperandChecks, BitRelocationCarriesTheBitOffset)
{
    // Byte 1, bit 3 lies 1 × 8 + 3 = 11 bits from the segment start.
    EXPECT_EQ(bitRelocationOperand(op(0x0103, VT_DATA | VT_BITSEL, 2)).value, 11);
    EXPECT_EQ(bitRelocationOperand(op(0x0005, VT_DATA | VT_BITSEL | VT_EXTERNAL, 0)).value, 5);
    // Without VT_BITSEL the value is already a bit address and passes through unchanged.
    EXPECT_EQ(bitRelocationOperand(op(0x0012, VT_BIT, 3)).value, 0x12);
}

// The displacement is target minus next and must lie in -128 to 127. With next at 0x102, target
// 0x181 gives 127 and 0x082 gives -128; one step further either way sets E_BRANCH, though the byte
// still holds the low eight bits.
TEST(RasmOperandChecks, RelativeDisplacements)
{
    const struct {
        Operand target;
        // Address the displacement counts from, that of the following instruction.
        int next;
        // Segment the branch itself lies in. Subtracting addresses has a meaning only if the
        // target's segment is the same.
        int current;
        int byte;
        std::uint32_t errors;
        // Set when the distance is unknown until link time; byte and errors are then 0. A wrong
        // type is reported instead of relocated, as the VT_DATA | VT_EXTERNAL row shows.
        bool relocate;
    } cases[] = {
        {op(0x105, VT_CODE), 0x102, 0, 0x03, 0, false},
        {op(0x100, VT_CODE), 0x102, 0, 0xFE, 0, false},
        {op(0x181, VT_CODE), 0x102, 0, 0x7F, 0, false},
        {op(0x182, VT_CODE), 0x102, 0, 0x80, E_BRANCH, false},
        {op(0x082, VT_CODE), 0x102, 0, 0x80, 0, false},
        {op(0x081, VT_CODE), 0x102, 0, 0x7F, E_BRANCH, false},
        {op(5, VT_NUMBER), 0x102, 0, 0x05, 0, false},  // a number is the displacement
        {op(0x1FF, VT_NUMBER), 0x102, 0, 0xFF, 0, false},
        {op(0x10, VT_DATA), 0x102, 0, 0, E_TYPES, false},
        {op(1, VT_SET), 0x102, 0, 0, E_TYPES, false},
        {op(0, VT_UNRESOLVED), 0x102, 0, 0, E_TYPES, false},
        {op(0x20, VT_CODE, 1), 0x12, 1, 0x0E, 0, false},  // same relocatable segment
        // Another segment or an external: the linker computes it.
        {op(0x20, VT_CODE, 2), 0x12, 1, 0, 0, true},
        {op(0x20, VT_CODE, 0), 0x12, 1, 0, 0, true},
        {op(0x20, VT_CODE, 1), 0x12, 0, 0, 0, true},
        {op(0, VT_CODE | VT_EXTERNAL, 0), 0x12, 0, 0, 0, true},
        {op(0, VT_DATA | VT_EXTERNAL, 0), 0x12, 0, 0, E_TYPES, false},
        {op(4, VT_NUMBER, 1), 0x12, 1, 0, E_TYPES, false},
    };
    for (const auto &c : cases) {
        const RelativeResult r = RelativeByte(c.target, c.next, c.current);
        EXPECT_EQ(r.byte, c.byte) << std::hex << c.target.value << " type " << c.target.type;
        EXPECT_EQ(r.errors, c.errors) << std::hex << c.target.value << " type " << c.target.type;
        EXPECT_EQ(r.relocate, c.relocate) << std::hex << c.target.value << " type " << c.target.type;
    }
}

// An 11-bit target can only reach its own 2K block, so both addresses must agree above the low 11
// bits. 0x7FE lies in block 0 and 0x800 in block 1, hence the error in the first check.
TEST(RasmOperandChecks, AbsoluteCallBlocks)
{
    EXPECT_EQ(BlockCheck(op(0x7FE, VT_CODE), 0x800, 0), E_BRANCH);
    EXPECT_EQ(BlockCheck(op(0x800, VT_CODE), 0x800, 0), 0u);
    EXPECT_EQ(BlockCheck(op(0xFFF, VT_CODE), 0x801, 0), 0u);
    EXPECT_EQ(BlockCheck(op(0x1000, VT_CODE), 0xFFF, 0), E_BRANCH);
    // The rule holds inside a relocatable segment too: offset 0x900 is in block 1, 0x12 in block
    // 0.
    EXPECT_EQ(BlockCheck(op(0x900, VT_CODE, 1), 0x12, 1), E_BRANCH);
    // Placement decides for other segments and externals.
    EXPECT_EQ(BlockCheck(op(0x900, VT_CODE, 2), 0x12, 1), 0u);
    // Both segment numbers are 0 here, yet no block is compared, because the external flag takes
    // precedence.
    EXPECT_EQ(BlockCheck(op(0x900, VT_CODE | VT_EXTERNAL, 0), 0x12, 0), 0u);
}
