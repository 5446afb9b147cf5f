// Generated programs over every instruction form, assembled here and by
// as31; the two code images must agree byte for byte.

#include "assemble_helper.h"
#include "instruction_forms.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <unistd.h>

using namespace tovan51v2;
using tovan51v2::test::assembleText;

namespace {

class ProgramGenerator {
public:
    explicit ProgramGenerator(unsigned seed) : rng_(seed) {}

    std::vector<std::string> program(int lines)
    {
        std::vector<std::uint8_t> families;
        for (int m = 0; m < isa51::kMnemonicCount; ++m)
            for (std::uint8_t op : formFamilies(static_cast<isa51::Mnemonic>(m)))
                families.push_back(op);
        std::vector<std::string> out;
        for (int i = 0; i < lines; ++i)
            out.push_back("L" + std::to_string(i) + ": " + instruction(families[pick(families.size())], i, lines));
        return out;
    }

private:
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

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
        return "L" + std::to_string(number(low, high));
    }

    std::string bit()
    {
        if (number(0, 1))
            return hex(number(0, 255), 2);
        return hex(number(0x20, 0x2F), 2) + "." + std::to_string(number(0, 7));
    }

    std::string instruction(std::uint8_t op, int line, int lines)
    {
        const isa51::Entry &e = isa51::entry(op);
        std::string text(isa51::mnemonicName(e.mnemonic));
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
            case isa51::Operand::Rel: text += label(line, lines, 12); break;
            case isa51::Operand::Addr11:
            case isa51::Operand::Addr16: text += label(line, lines, lines); break;
            default: text += std::string(isa51::fixedOperandName(e.operands[i])); break;
            }
        }
        return text;
    }

    std::mt19937 rng_;
};

std::map<int, int> as31Image(const std::filesystem::path &dir, const std::vector<std::string> &program)
{
    {
        std::ofstream out(dir / "p.asm");
        out << "\t.org 0100h\n";
        for (const std::string &line : program)
            out << line << "\n";
    }
    const std::string command = std::string(SUITE_TOOL_AS31) + " -Fbyte -O" + (dir / "p.byte").string() + " " +
                                (dir / "p.asm").string() + " >/dev/null 2>&1";
    std::map<int, int> image;
    if (std::system(command.c_str()) != 0)
        return image;
    std::ifstream in(dir / "p.byte");
    std::string address, byte;
    while (in >> address >> byte)
        image[std::stoi(address, nullptr, 16)] = std::stoi(byte, nullptr, 16);
    return image;
}

}  // namespace

TEST(RasmDifferential, GeneratedProgramsMatchAs31)
{
    const auto dir = std::filesystem::temp_directory_path() / ("tovan51v2-diff-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ProgramGenerator generator(51);
    for (int n = 0; n < 40; ++n) {
        const std::vector<std::string> program = generator.program(150);
        std::string source = "CSEG AT 100h\n";
        for (const std::string &line : program)
            source += line + "\n";
        const auto ours = assembleText(source + "END\n");
        ASSERT_EQ(ours.outcome.errorCount, 0) << source;
        std::map<int, int> mine;
        for (const LineRecord &r : ours.lines()) {
            const auto bytes = r.codeBytes();
            for (std::size_t k = 0; k < bytes.size(); ++k)
                mine[r.address + static_cast<int>(k)] = bytes[k];
        }
        const std::map<int, int> theirs = as31Image(dir, program);
        ASSERT_FALSE(theirs.empty()) << source;
        ASSERT_EQ(mine, theirs) << source;
    }
    std::filesystem::remove_all(dir);
}

// Garbage never stops the assembler: every input ends with a result.
TEST(RasmDifferential, RandomInputNeverBreaksTheRun)
{
    const std::vector<std::string> words = {
        "MOV", "A", ",", "#", "@", "R0", "R7", "(", ")", "+", "-", "*", "/", "DPTR", "20h.3", "x", ":", "EQU", "SET",
        "SEGMENT", "CODE", "RSEG", "CSEG", "AT", "DB", "DW", "DS", "\"s\"", "'c'", "EXTRN", "PUBLIC", "END", "ORG",
        "0FFFFh", "99999", "$", "LOW", "HIGH", "SHL", "SHR", ";c", "\n", "JB", "SJMP", "ACALL", "CJNE", "DBIT", "BSEG",
        "\x01", "~", "!", "==", "<<", "NUMBER", "BIT", "C", "/", "AB", "PC", "xdata", "DATA"};
    std::mt19937 rng(7);
    for (int n = 0; n < 400; ++n) {
        std::string source;
        const int length = std::uniform_int_distribution<int>(0, 80)(rng);
        for (int i = 0; i < length; ++i)
            source += words[std::uniform_int_distribution<std::size_t>(0, words.size() - 1)(rng)] + " ";
        const auto r = assembleText(source);
        EXPECT_GE(r.outcome.errorCount, 0);
        EXPECT_FALSE(r.outcome.fatal) << source;
    }
}
