// The assembler's symbols and expressions as the simulator session reads
// typed values and watch expressions. Plugs itself into the session for its
// lifetime.
//
//     petrel::AssemblerOperands operands(assembler, app.Simulator());
#pragma once

#include "petrel/sim/operand_evaluator.h"

namespace petrel {

class CAssembler;
class CSimulator;

class AssemblerOperands final : public OperandEvaluator {
public:
    AssemblerOperands(CAssembler &assembler, CSimulator &session);
    ~AssemblerOperands() override;
    AssemblerOperands(const AssemblerOperands &) = delete;
    AssemblerOperands &operator=(const AssemblerOperands &) = delete;

    std::int32_t EvaluateOperand(std::string_view text) override;
    std::optional<std::int32_t> EvaluateTyped(std::string_view text, std::string &message) override;
    int FindBitName(std::string_view name, bool symbolsAllowed) override;
    int FindSfrName(std::string_view name, bool alsoBits) override;
    int FindBitSymbol(std::string_view name) override;
    std::vector<std::string> PredefinedSfrNames() const override;
    std::vector<std::string> PredefinedBitNames() const override;

private:
    CAssembler &assembler_;
    CSimulator &session_;
};

}  // namespace petrel
