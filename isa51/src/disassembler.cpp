#include "disassembler.h"

#include "isa51/isa51.h"

#include <cstdio>

namespace vireo {

namespace {

// "12H", "0FFH", "0123H": a leading 0 where the number starts with a letter.
std::string hexNumber(int value, int digits)
{
    char text[8];
    std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
    return (text[0] > '9' ? "0" : "") + std::string(text) + "H";
}

std::string operandText(isa51::Operand operand, int reg, int value)
{
    using O = isa51::Operand;
    switch (operand) {
    case O::Rn: return "R" + std::to_string(reg);
    case O::AtRi: return "@R" + std::to_string(reg);
    case O::Direct:
    case O::Bit: return hexNumber(value, 2);
    case O::NotBit: return "/" + hexNumber(value, 2);
    case O::Immediate: return "#" + hexNumber(value, 2);
    case O::Immediate16: return "#" + hexNumber(value, 4);
    case O::Rel:
    case O::Addr11:
    case O::Addr16: return hexNumber(value, 4);
    default: return std::string(isa51::fixedOperandName(operand));
    }
}

}  // namespace

std::string disassemble(std::uint16_t address, const std::uint8_t (&bytes)[3])
{
    const isa51::Entry &entry = isa51::entry(bytes[0]);
    if (entry.mnemonic == isa51::Mnemonic::Undefined)
        return "DB " + hexNumber(bytes[0], 2);
    std::string text(isa51::mnemonicName(entry.mnemonic));
    for (int i = 0; i < entry.count; ++i) {
        text += i ? ',' : ' ';
        text += operandText(entry.operands[i], entry.reg, isa51::operandValue(bytes, i, address));
    }
    return text;
}

}  // namespace vireo
