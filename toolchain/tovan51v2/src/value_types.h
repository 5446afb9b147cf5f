#pragma once
// Value types of operands and symbols, the error bits of a line, and the
// memory spaces of segments.

#include <cstdint>

namespace tovan51v2 {

// Value type flags: one kind or memory-space flag, possibly with the
// external or bit-selector flag.
enum ValueType : int {
    VT_NUMBER = 0x2,
    VT_SET = 0x4,
    VT_DATA = 0x8,
    VT_IDATA = 0x10,
    VT_XDATA = 0x20,
    VT_CODE = 0x40,
    VT_BIT = 0x80,
    VT_OTHER = 0x100,
    VT_MALFORMED = 0x200,
    VT_UNRESOLVED = 0x400,
    VT_EXTERNAL = 0x800,
    VT_BITSEL = 0x1000,
};

// The kind flags 2..128.
inline constexpr int VT_KINDS = 0xFE;
// The address kinds (data to bit).
inline constexpr int VT_ADDRESSES = VT_DATA | VT_IDATA | VT_XDATA | VT_CODE | VT_BIT;

// Error bits of a line record, bit i having message i of AsmErrorTable.
inline constexpr std::uint32_t E_DEFINED = 0x1;
inline constexpr std::uint32_t E_BAD_SYMBOL = 0x2;
inline constexpr std::uint32_t E_UNEXPECTED_OPERAND = 0x4;
inline constexpr std::uint32_t E_OPERAND_EXPECTED = 0x8;
inline constexpr std::uint32_t E_UNRESOLVED_EXPR = 0x10;
inline constexpr std::uint32_t E_TOO_MANY_OPERANDS = 0x20;
inline constexpr std::uint32_t E_BRANCH = 0x40;
inline constexpr std::uint32_t E_OPCODE = 0x80;
inline constexpr std::uint32_t E_UNRESOLVED = 0x100;
inline constexpr std::uint32_t E_UNDECODABLE = 0x200;
inline constexpr std::uint32_t E_RANGE = 0x400;
inline constexpr std::uint32_t E_TYPES = 0x800;
inline constexpr std::uint32_t E_REGISTER = 0x1000;
inline constexpr std::uint32_t E_CONSTANT = 0x2000;
inline constexpr std::uint32_t E_SEGMENT = 0x4000;
inline constexpr std::uint32_t E_TOO_MANY_SEGMENTS = 0x8000;
inline constexpr std::uint32_t E_SEGMENT_REDEFINED = 0x10000;
inline constexpr std::uint32_t E_UNDEFINED_SEGMENT = 0x20000;
inline constexpr std::uint32_t E_MISSING_END = 0x40000;
inline constexpr std::uint32_t E_SYNTAX = 0x80000;
// Found after the passes: code of a wholly absolute program placed where
// other code already lies (one hex file cannot hold both).
inline constexpr std::uint32_t E_OVERLAP = 0x100000;

inline constexpr int ErrorBitCount = 21;
extern const char *const AsmErrorTable[ErrorBitCount];

// Memory spaces; the numbers are the object module's segment type codes.
enum class SegmentType : int { Code = 0, XData = 1, Data = 2, IData = 3, Bit = 4 };

// The value type of a symbol in the memory space (code 64, ...).
int typeOfSpace(SegmentType space);

// The memory space a value type names, when it names one.
bool spaceOfType(int type, SegmentType &space);

// Relocation types of relocatable segments, numbered as in the object module.
enum class RelocationType : int { Abs = 0, Unit = 1, BitAddressable = 2, InPage = 3, InBlock = 4, Page = 5 };

// An operand: value, type and segment (a 1-based segment index, or the
// external number of an external name). errors holds what the operators
// found wrong on the way (ORed into the line that uses the operand).
struct Operand {
    int value = 0;
    int type = VT_NUMBER;
    int segment = 0;
    std::uint32_t errors = 0;

    bool external() const { return (type & VT_EXTERNAL) != 0; }
    bool absolute() const { return !external() && segment == 0; }
};

}  // namespace tovan51v2
