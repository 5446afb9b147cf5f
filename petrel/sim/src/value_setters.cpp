// Typed values from the simulator views, read as assembler operands.
#include "petrel/sim/simulator.h"

namespace petrel {

OperandEvaluator::~OperandEvaluator() = default;

std::optional<std::int32_t> CSimulator::Evaluate(std::string_view text)
{
    if (evaluator_ == nullptr)
        return std::nullopt;
    return evaluator_->EvaluateOperand(text);
}

std::string CSimulator::SetRegisterText(int i, std::string_view text)
{
    if (GetRegisterName(i) == nullptr)
        return "Unknown register.";
    if (const auto value = Evaluate(text))
        PutRegister(i, *value);
    return {};
}

std::string CSimulator::SetPortText(int i, std::string_view text)
{
    if (i < 0 || static_cast<std::size_t>(i) >= PortNameTable.size())
        return "Unknown port.";
    if (const auto value = Evaluate(text))
        core_.WriteDirect(core51::P0 + i * 0x10, static_cast<std::uint8_t>(*value));
    return {};
}

std::string CSimulator::SetControlRegisterText(int row, std::string_view text)
{
    if (row < 0 || static_cast<std::size_t>(row) >= ControlRegisterTable.size())
        return "Invalid location.";
    const ControlRegisterRow &r = ControlRegisterTable[static_cast<std::size_t>(row)];
    if (const auto value = Evaluate(text)) {
        core_.WriteDirect(r.low, static_cast<std::uint8_t>(*value));
        if (r.high >= 0)
            core_.WriteDirect(r.high, static_cast<std::uint8_t>(*value >> 8));
    }
    return {};
}

std::string CSimulator::SetDramText(int address, std::string_view text)
{
    if (address < 0 || address > 0xFF)
        return "Invalid RAM address";
    if (const auto value = Evaluate(text))
        core_.WriteDirect(address, static_cast<std::uint8_t>(*value));
    return {};
}

std::string CSimulator::SetIramText(int address, std::string_view text)
{
    if (address < 0 || address > 0xFF)
        return "Invalid RAM address";
    if (const auto value = Evaluate(text))
        core_.WriteIndirect(address, static_cast<std::uint8_t>(*value));
    return {};
}

std::string CSimulator::SetXramText(int address, std::string_view text)
{
    if (address < 0 || address >= kCodeSize)
        return "Invalid external RAM address.";
    if (const auto value = Evaluate(text))
        WriteXram(address, static_cast<std::uint8_t>(*value));
    return {};
}

}  // namespace petrel
