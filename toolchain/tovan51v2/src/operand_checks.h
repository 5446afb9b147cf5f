#pragma once
// Operand classes and the checks that turn a wrong operand into error bits,
// and the conversions of bit selectors and branch targets into bytes.

#include "value_types.h"

#include <cstdint>

namespace tovan51v2 {

// The types each operand class admits.
enum OperandClass : int {
    CLASS_CODE_ADDRESS = 0x866,  // addr11, addr16, data16 of MOV DPTR
    CLASS_DIRECT = 0x8FE,
    CLASS_IMMEDIATE = 0x81E,
    CLASS_BIT = 0x1886,
};

// Error bits for an operand of the type in a class given by its mask.
std::uint32_t CheckOperand(int type, int mask);

// The same for a whole operand: the class check plus what its operators
// found wrong.
inline std::uint32_t checkOperand(const Operand &op, int mask) { return CheckOperand(op.type, mask) | op.errors; }

struct ByteResult {
    std::uint8_t byte = 0;
    std::uint32_t errors = 0;
};

// The bit address of a bit operand. An absolute bit selector (byte×256+bit)
// is converted here; anything else gives its low byte.
ByteResult ConvertBit(const Operand &bit);

// The value a bit-conversion relocation carries for a relocatable or
// external selector: the bit's distance from the start of its segment
// (byte offset × 8 + bit), which the linker adds to the segment's base × 8.
Operand bitRelocationOperand(const Operand &bit);

struct RelativeResult {
    std::uint8_t byte = 0;
    std::uint32_t errors = 0;
    bool relocate = false;  // the linker computes the displacement
};

// The displacement byte of a branch to target from next (the address after
// the instruction), made in segment currentSegment (0 absolute). A number is
// the displacement itself; a code address in the same segment gives the
// distance; one in another segment, or an external code name, is left to
// the linker through a relative relocation.
RelativeResult RelativeByte(const Operand &target, int next, int currentSegment);

// ACALL/AJMP: "Attempt to branch out of bounds" when the target lies in
// another 2 KB block than the address after the instruction. Only a target
// in the instruction's own segment can be judged here.
std::uint32_t BlockCheck(const Operand &target, int next, int currentSegment);

}  // namespace tovan51v2
