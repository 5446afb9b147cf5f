#pragma once
// How a written operand matches an operand form of the shared 8051 table.

#include "isa51/isa51.h"

#include <array>
#include <cstdint>

namespace tovan51v2 {

// The written shape of an operand.
enum class Written { A, AB, C, DPTR, AtDPTR, AtAPlusDPTR, AtAPlusPC, Reg, AtReg, Immediate, NotBit, BitSel, Expr };

namespace detail {

constexpr bool formTakes(isa51::Operand form, Written written)
{
    using O = isa51::Operand;
    switch (form) {
    case O::A: return written == Written::A;
    case O::AB: return written == Written::AB;
    case O::C: return written == Written::C;
    case O::DPTR: return written == Written::DPTR;
    case O::AtDPTR: return written == Written::AtDPTR;
    case O::AtAPlusDPTR: return written == Written::AtAPlusDPTR;
    case O::AtAPlusPC: return written == Written::AtAPlusPC;
    case O::Rn: return written == Written::Reg;
    case O::AtRi: return written == Written::AtReg;
    case O::Immediate:
    case O::Immediate16: return written == Written::Immediate;
    case O::NotBit: return written == Written::NotBit;
    case O::Bit: return written == Written::BitSel || written == Written::Expr;
    case O::Direct:
    case O::Rel:
    case O::Addr11:
    case O::Addr16: return written == Written::Expr;
    case O::None: return false;
    }
    return false;
}

// For each operand of the table, a bit for each written operand it takes:
// forms are matched against every operand of every instruction.
inline constexpr auto kFormTakes = [] {
    std::array<std::uint16_t, static_cast<int>(isa51::Operand::Addr16) + 1> masks{};
    for (std::size_t f = 0; f < masks.size(); ++f)
        for (int w = 0; w <= static_cast<int>(Written::Expr); ++w)
            if (formTakes(static_cast<isa51::Operand>(f), static_cast<Written>(w)))
                masks[f] |= static_cast<std::uint16_t>(1u << w);
    return masks;
}();

}  // namespace detail

// Whether a written operand can stand for an operand of the table.
inline bool writtenMatches(isa51::Operand form, Written written)
{
    return (detail::kFormTakes[static_cast<std::size_t>(form)] >> static_cast<int>(written)) & 1u;
}

// The mnemonic of a mnemonic terminal.
isa51::Mnemonic mnemonicOfTerminal(int terminal);

}  // namespace tovan51v2
