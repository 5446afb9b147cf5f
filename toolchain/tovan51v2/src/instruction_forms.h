#pragma once
// The instruction forms the assembler accepts, read from the shared 8051
// table: for each mnemonic the opcode families (one opcode per form, the
// register forms at register 0) and how a written operand matches a form.

#include "isa51/isa51.h"

#include <cstdint>
#include <vector>

namespace tovan51v2 {

// The written shape of an operand.
enum class Written { A, AB, C, DPTR, AtDPTR, AtAPlusDPTR, AtAPlusPC, Reg, AtReg, Immediate, NotBit, BitSel, Expr };

// Whether a written operand can stand for an operand of the table.
bool writtenMatches(isa51::Operand form, Written written);

// The base opcodes of every form of the mnemonic: Rn and @Ri forms at
// register 0, ACALL/AJMP on page 0.
const std::vector<std::uint8_t> &formFamilies(isa51::Mnemonic mnemonic);

// The mnemonic of a mnemonic terminal.
isa51::Mnemonic mnemonicOfTerminal(int terminal);

}  // namespace tovan51v2
