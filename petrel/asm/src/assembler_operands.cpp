/*
 * Answers the simulator's questions about operands and names with the assembler's evaluator and
 * tables. The object registers itself with the session when built and withdraws when destroyed, so
 * the assembler and the session, both held by reference, must outlive it.
 */
#include "petrel/asm/assembler_operands.h"

#include "petrel/asm/assembler.h"
#include "petrel/asm/predefined_names.h"
#include "petrel/sim/simulator.h"

namespace petrel {

AssemblerOperands::AssemblerOperands(CAssembler &assembler, CSimulator &session)
    : assembler_(assembler), session_(session)
{
    session_.SetOperandEvaluator(this);
}

AssemblerOperands::~AssemblerOperands()
{
    // Another evaluator may have been registered since; it is left in place.
    if (session_.GetOperandEvaluator() == this)
        session_.SetOperandEvaluator(nullptr);
}

std::int32_t AssemblerOperands::EvaluateOperand(std::string_view text) { return assembler_.EvaluateOperand(text); }

std::optional<std::int32_t> AssemblerOperands::EvaluateTyped(std::string_view text, std::string &message)
{
    return assembler_.EvaluateChecked(text, message);
}

int AssemblerOperands::FindBitName(std::string_view name, bool symbolsAllowed)
{
    return assembler_.FindBitName(name, symbolsAllowed);
}

int AssemblerOperands::FindSfrName(std::string_view name, bool alsoBits)
{
    return assembler_.FindSfrName(name, alsoBits);
}

int AssemblerOperands::FindBitSymbol(std::string_view name)
{
    const SymbolNode *symbol = assembler_.LookupSymbol(name);
    // A symbol of another type gives -1, just like an unknown name.
    return symbol != nullptr && symbol->type == kBitSymbol ? symbol->value : -1;
}

std::vector<std::string> AssemblerOperands::PredefinedSfrNames() const
{
    std::vector<std::string> names;
    // GetSfrName gives null outside its rows, so this bound keeps the dereference valid.
    for (int i = 0; i < GetSfrCount(); ++i)
        names.emplace_back(GetSfrName(i)->name);
    return names;
}

std::vector<std::string> AssemblerOperands::PredefinedBitNames() const
{
    std::vector<std::string> names;
    for (int i = 0; i < GetBitCount(); ++i)
        names.emplace_back(GetBitName(i)->name);
    return names;
}

}  // namespace petrel
