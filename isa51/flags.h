// The program status flags each instruction changes, read with the
// instruction table: what the instruction-set reference prints, checked
// against the core by its tests.
//
// Only the effect of the operation itself is given. Any instruction that
// writes PSW, or one of its bits, as its destination changes those flags
// too, and the parity flag P always follows the accumulator.
#pragma once

#include "isa51/isa51.h"

#include <cstdint>

namespace isa51 {

namespace flag {
inline constexpr std::uint8_t CY = 0x80, AC = 0x40, OV = 0x04;
}

constexpr std::uint8_t flagsChanged(std::uint8_t opcode)
{
    const Entry &x = entry(opcode);
    using M = Mnemonic;
    switch (x.mnemonic) {
    case M::ADD:
    case M::ADDC:
    case M::SUBB: return flag::CY | flag::AC | flag::OV;
    case M::MUL:
    case M::DIV: return flag::CY | flag::OV;
    case M::DA:
    case M::RLC:
    case M::RRC:
    case M::CJNE: return flag::CY;
    // The carry is the destination of these forms only.
    case M::ANL:
    case M::ORL:
    case M::CLR:
    case M::CPL:
    case M::SETB:
    case M::MOV: return x.count > 0 && x.operands[0] == Operand::C ? flag::CY : 0;
    default: return 0;
    }
}

// The flags of flagsChanged as they are written, "CY AC OV" ("" for none).
constexpr std::string_view flagNames(std::uint8_t flags)
{
    switch (flags & (flag::CY | flag::AC | flag::OV)) {
    case flag::CY | flag::AC | flag::OV: return "CY AC OV";
    case flag::CY | flag::OV: return "CY OV";
    case flag::CY | flag::AC: return "CY AC";
    case flag::AC | flag::OV: return "AC OV";
    case flag::CY: return "CY";
    case flag::AC: return "AC";
    case flag::OV: return "OV";
    default: return "";
    }
}

}  // namespace isa51
