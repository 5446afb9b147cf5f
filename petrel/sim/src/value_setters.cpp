// Typed values from the simulator views, read as assembler operands.
#include "petrel/sim/simulator.h"
#include "petrel/sim/value_format.h"

namespace petrel {

OperandEvaluator::~OperandEvaluator() = default;

std::optional<std::int32_t> CSimulator::Evaluate(std::string_view text)
{
    // Without an evaluator there is no value, which ResolveWatchAddress turns into address -1.
    if (evaluator_ == nullptr)
        return std::nullopt;
    return evaluator_->EvaluateOperand(text);
}

std::optional<std::int32_t> CSimulator::EvaluateTyped(std::string_view text, int radix, std::string &message)
{
    // Cleared first, so that a caller never returns text left from an earlier call. The setters
    // return this message as their own result.
    message.clear();
    const std::string operand = TypedOperand(text, radix);
    // Blank text is no error: there is no value and no message, so the setters write nothing and
    // return an empty string.
    if (operand.empty())
        return std::nullopt;
    if (evaluator_ == nullptr) {
        message = "No assembler to read the value.";
        return std::nullopt;
    }
    return evaluator_->EvaluateTyped(operand, message);
}

std::string CSimulator::SetRegisterText(int i, std::string_view text, int radix)
{
    // The name lookup serves as the range check, so it must come before PutRegister sees the
    // index.
    if (GetRegisterName(i) == nullptr)
        return "Unknown register.";
    std::string message;
    if (const auto value = EvaluateTyped(text, radix, message))
        PutRegister(i, *value);
    return message;
}

std::string CSimulator::SetPortText(int i, std::string_view text, int radix)
{
    if (i < 0 || static_cast<std::size_t>(i) >= PortNameTable.size())
        return "Unknown port.";
    std::string message;
    // The port registers lie 10H apart, so port 1 is at P0 + 10H, which is 90H on the 8051. The
    // cast keeps the low byte: 1FFH writes FFH.
    if (const auto value = EvaluateTyped(text, radix, message))
        core_.WriteDirect(core51::P0 + i * 0x10, static_cast<std::uint8_t>(*value));
    return message;
}

std::string CSimulator::SetControlRegisterText(int row, std::string_view text, int radix)
{
    if (row < 0 || static_cast<std::size_t>(row) >= ControlRegisterTable.size())
        return "Invalid location.";
    const ControlRegisterRow &r = ControlRegisterTable[static_cast<std::size_t>(row)];
    std::string message;
    if (const auto value = EvaluateTyped(text, radix, message)) {
        core_.WriteDirect(r.low, static_cast<std::uint8_t>(*value));
        // A negative high address marks a row that is one byte wide. For a two-byte row, 1234H
        // puts 34H in the low register and 12H in the high one.
        if (r.high >= 0)
            core_.WriteDirect(r.high, static_cast<std::uint8_t>(*value >> 8));
    }
    return message;
}

std::string CSimulator::SetDramText(int address, std::string_view text, int radix)
{
    if (address < 0 || address > 0xFF)
        return "Invalid RAM address";
    std::string message;
    // Direct addressing: on the 8051, addresses from 80H up reach the special function registers,
    // whereas the indirect write in SetIramText reaches the RAM behind them.
    if (const auto value = EvaluateTyped(text, radix, message))
        core_.WriteDirect(address, static_cast<std::uint8_t>(*value));
    return message;
}

std::string CSimulator::SetIramText(int address, std::string_view text, int radix)
{
    if (address < 0 || address > 0xFF)
        return "Invalid RAM address";
    std::string message;
    if (const auto value = EvaluateTyped(text, radix, message))
        core_.WriteIndirect(address, static_cast<std::uint8_t>(*value));
    return message;
}

std::string CSimulator::SetXramText(int address, std::string_view text, int radix)
{
    // External RAM is bounded by kCodeSize, the same limit ReadWatchByte applies when it reads a
    // watch there.
    if (address < 0 || address >= kCodeSize)
        return "Invalid external RAM address.";
    std::string message;
    if (const auto value = EvaluateTyped(text, radix, message))
        WriteXram(address, static_cast<std::uint8_t>(*value));
    return message;
}

}  // namespace petrel
