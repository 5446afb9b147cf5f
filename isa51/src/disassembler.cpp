/*
 * Turns one 8051 instruction into a line of assembler text. disassemble finds the table entry for
 * the first byte and has operandText render each listed operand, with numbers going through
 * hexNumber.
 */
#include "isa51/disassembler.h"

#include "isa51/isa51.h"

#include <cstdio>

namespace isa51 {

namespace {

// "12H", "0FFH", "0123H": a leading 0 where the number starts with a letter.
std::string hexNumber(int value, int digits)
{
    char text[8];
    std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
    // The test is on the padded text: 10 with two digits is "0A", which starts with a digit and
    // becomes 0AH, while 0xA5 becomes 0A5H.
    return (text[0] > '9' ? "0" : "") + std::string(text) + "H";
}

std::string operandText(Operand operand, int reg, int value)
{
    using O = Operand;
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
    default: return std::string(fixedOperandName(operand));
    }
}

}  // namespace

std::string disassemble(std::uint16_t address, const std::uint8_t (&bytes)[3])
{
    const Entry &x = entry(bytes[0]);
    // A byte with no instruction is printed as data, so the listing can still be assembled.
    if (x.mnemonic == Mnemonic::Undefined)
        return "DB " + hexNumber(bytes[0], 2);
    std::string text(mnemonicName(x.mnemonic));
    for (int i = 0; i < x.count; ++i) {
        text += i ? ',' : ' ';
        text += operandText(x.operands[i], x.reg, operandValue(bytes, i, address));
    }
    return text;
}

}  // namespace isa51
