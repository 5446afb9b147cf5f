/*
 * Writes random but repeatable assembler source for tests. It gathers opcodes from the instruction
 * table, draws one for a line, and spells its mnemonic and operands as text. The draws share one
 * generator, so the text depends on the seed and on the calls made before, and a second program
 * from the same object differs from the first while its labels start again at 0.
 */
#pragma once
// Random programs over every instruction form with numeric operands and
// label targets: one statement per line, each line labelled L<n>, branches
// within reach of their forms.

#include "instruction_forms.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace tovan51v2::test {

class ProgramGenerator {
public:
    // Labels are the prefix and the line number.
    explicit ProgramGenerator(unsigned seed, std::string labelPrefix = "L")
        : rng_(seed), prefix_(std::move(labelPrefix))
    {
    }

    std::vector<std::string> program(int lines)
    {
        // Mnemonics with more forms fill more entries and so are drawn more often.
        std::vector<std::uint8_t> families;
        for (int m = 0; m < isa51::kMnemonicCount; ++m)
            for (std::uint8_t op : isa51::formOpcodes(static_cast<isa51::Mnemonic>(m)))
                families.push_back(op);
        std::vector<std::string> out;
        for (int i = 0; i < lines; ++i)
            out.push_back(prefix_ + std::to_string(i) + ": " + instruction(families[pick(families.size())], i, lines));
        return out;
    }

private:
    // n must not be 0, since n - 1 would wrap to the largest size.
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    // The leading 0 keeps a value such as FFh from being read as a name: 255 with two digits
    // becomes 0FFh.
    static std::string hex(int v, int digits)
    {
        char text[16];
        std::snprintf(text, sizeof text, "0%0*Xh", digits, v);
        return text;
    }

    std::string label(int line, int lines, int reach)
    {
        const int low = std::max(0, line - reach);
        const int high = std::min(lines - 1, line + reach);
        return prefix_ + std::to_string(number(low, high));
    }

    std::string bit()
    {
        if (number(0, 1))
            return hex(number(0, 255), 2);
        // 20h to 2Fh are the internal RAM bytes whose bits can be addressed.
        return hex(number(0x20, 0x2F), 2) + "." + std::to_string(number(0, 7));
    }

    std::string instruction(std::uint8_t op, int line, int lines)
    {
        const isa51::Entry &e = isa51::entry(op);
        std::string text(isa51::mnemonicName(e.mnemonic));
        // One draw serves the whole instruction; indirect operands keep its lowest bit, as only R0
        // and R1 can hold an address.
        const int reg = number(0, 7);
        for (int i = 0; i < e.count; ++i) {
            text += i == 0 ? " " : ",";
            switch (e.operands[i]) {
            case isa51::Operand::Rn: text += "R" + std::to_string(reg); break;
            case isa51::Operand::AtRi: text += "@R" + std::to_string(reg & 1); break;
            case isa51::Operand::Direct: text += hex(number(0, 255), 2); break;
            case isa51::Operand::Immediate: text += "#" + hex(number(0, 255), 2); break;
            case isa51::Operand::Immediate16: text += "#" + hex(number(0, 0xFFFF), 4); break;
            case isa51::Operand::Bit: text += bit(); break;
            case isa51::Operand::NotBit: text += "/" + bit(); break;
            // An instruction takes at most three bytes, so 12 lines back plus the branch itself
            // span at most 39 bytes, well within a signed byte.
            case isa51::Operand::Rel: text += label(line, lines, 12); break;
            case isa51::Operand::Addr11:
            case isa51::Operand::Addr16: text += label(line, lines, lines); break;
            default: text += std::string(isa51::fixedOperandName(e.operands[i])); break;
            }
        }
        return text;
    }

    std::mt19937 rng_;
    std::string prefix_;
};

}  // namespace tovan51v2::test
