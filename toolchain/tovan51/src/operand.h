#pragma once
// The written forms of an instruction operand.

#include <string_view>

namespace tovan51 {

enum class OperandKind {
    A,               // the accumulator
    C,               // the carry flag
    AB,              // the register pair of mul/div
    Dptr,            // DPTR
    AtDptr,          // @DPTR
    AtAPlusDptr,     // @A+DPTR
    AtAPlusPc,       // @A+PC
    AtR,             // @R0 or @R1 (reg 0 or 1)
    AtOtherR,        // @R followed by anything else
    Register,        // R0 to R7 (reg 0 to 7); the number in any number syntax
    RegisterAbove7,  // R followed by a number of 8 or more
    Immediate,       // # and an expression
    NotBit,          // / and an expression
    Expression,      // any other text
};

struct Operand {
    OperandKind kind = OperandKind::Expression;
    int reg = 0;
    // The text after '#' or '/' for Immediate and NotBit; the whole operand
    // otherwise.
    std::string_view expr;
};

// text is already trimmed. Letters compare without regard to case; blanks
// inside the fixed register forms (@A + DPTR) are allowed.
Operand classifyOperand(std::string_view text);

// Where a direct address or bit is expected, every form but the accumulator
// forms and registers R0-R7 is that operand's text taken as an expression:
// "R8" or "rcount" name a direct address.
inline bool isAddressExpression(const Operand &op)
{
    return op.kind == OperandKind::Expression || op.kind == OperandKind::RegisterAbove7;
}

}  // namespace tovan51
