// What the simulator session asks of the assembler's symbols and
// expressions: typed values in the simulator windows and watch expressions
// are read as assembler operands, so numbers take the assembler's notations
// and the program's symbols are accepted. The program connects its
// assembler; without one a typed text has no value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace petrel {

class OperandEvaluator {
public:
    virtual ~OperandEvaluator();
    // The value of an operand expression, with the last assembly's symbols.
    virtual std::int32_t EvaluateOperand(std::string_view text) = 0;
    // A value the user typed: nothing when the text does not evaluate, with
    // the evaluator's message.
    virtual std::optional<std::int32_t> EvaluateTyped(std::string_view text, std::string &message) = 0;
    // The bit address of a number, a predefined bit name or a dotted name
    // (with symbolsAllowed also a plain symbol); -1 when none.
    virtual int FindBitName(std::string_view name, bool symbolsAllowed) = 0;
    // The address of a predefined SFR name, else (alsoBits) what
    // FindBitName without symbols gives; -1 when none.
    virtual int FindSfrName(std::string_view name, bool alsoBits) = 0;
    // The value of a BIT symbol of the program; -1 for any other name.
    virtual int FindBitSymbol(std::string_view name) = 0;
    // The predefined names, for the Add Watch dialog's lists.
    virtual std::vector<std::string> PredefinedSfrNames() const = 0;
    virtual std::vector<std::string> PredefinedBitNames() const = 0;
};

}  // namespace petrel
