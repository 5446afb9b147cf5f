#pragma once
// The operators of the expression language over operand values. Plain
// functions: the parser applies them as it reduces.
//
// Arithmetic wraps on 32 bits and never traps. Two rules keep relocatable
// values honest: only + and - may carry a segment or an external into their
// result (another use is "Incorrect operand types"), and a malformed or
// unresolved operand makes the whole result malformed or unresolved, so a
// forward reference anywhere in an expression still forces the second pass.

#include "value_types.h"

namespace tovan51v2 {

enum class BinaryOp { Add, Sub, Mul, Div, Mod, And, Or, Xor, Shr, Shl, LogAnd, LogOr, Gt, Ge, Lt, Le, Eq, Ne };
enum class UnaryOp { Neg, Not, LogNot, Low, High };

Operand applyBinary(BinaryOp op, const Operand &a, const Operand &b);
Operand applyUnary(UnaryOp op, const Operand &a);
// SHL(a, b) and SHR(a, b).
Operand applyShift(bool left, const Operand &a, const Operand &b);

}  // namespace tovan51v2
