#pragma once
// How a written operand matches an operand form of the shared 8051 table.

#include "isa51/isa51.h"

namespace tovan51v2 {

// The written shape of an operand.
enum class Written { A, AB, C, DPTR, AtDPTR, AtAPlusDPTR, AtAPlusPC, Reg, AtReg, Immediate, NotBit, BitSel, Expr };

// Whether a written operand can stand for an operand of the table.
bool writtenMatches(isa51::Operand form, Written written);

// The mnemonic of a mnemonic terminal.
isa51::Mnemonic mnemonicOfTerminal(int terminal);

}  // namespace tovan51v2
