#pragma once
// Turns one instruction (mnemonic and up to three operand texts) into the
// bytes of its line record.

#include "isa51/isa51.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tovan51 {

class ExpressionEvaluator;
class Messenger;

struct Operands {
    std::array<std::string_view, 3> text{};
    int count = 0;
};

struct Encoding {
    // Bytes the line takes; the location counter advances by this also
    // when the line has an error, so later addresses do not move.
    int length = 0;
    std::array<std::uint8_t, 3> bytes{};
    std::uint16_t errors = 0;
    // An operand could not be evaluated (yet).
    bool unresolved = false;
    // False when the line takes its bytes but has none to give.
    bool emits = true;
};

// address: where the instruction's first byte goes (relative and 11-bit
// targets are measured from the instruction after it).
Encoding encodeInstruction(isa51::Mnemonic mnemonic, const Operands &operands, std::uint16_t address,
                           ExpressionEvaluator &evaluator, const Messenger &messenger);

}  // namespace tovan51
