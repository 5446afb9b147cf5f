// Operand expressions: precedence as this assembler splits them, the
// notations of numbers, characters and bits, and arithmetic at its edges.

#include "assembler_fixture.h"

#include <climits>

namespace petrel::testing {
namespace {

struct ExpressionCase {
    const char *text;
    std::int32_t sixteenBit;  // the value as a 16-bit operand
};

class Expressions : public AssemblerTest, public ::testing::WithParamInterface<ExpressionCase> {};

// The symbols the cases use, from an assembled program.
constexpr const char *kSymbols = "X EQU 5\nY EQU 5\nMYBYTE EQU 21H\nFLAGS EQU 2FH\n ORG 100H\nHERE: NOP\n";

TEST_P(Expressions, Value)
{
    switches = {false, false, false};
    assemble(kSymbols);
    ASSERT_EQ(assembler.GetErrorCount(), 0);
    EXPECT_EQ(assembler.EvaluateOperand(GetParam().text, true), GetParam().sixteenBit) << GetParam().text;
}

constexpr std::int32_t kWrapped = INT32_MIN + 0x10000;  // INT32_MIN, made non-negative as operands are

const ExpressionCase kExpressions[] = {
    // Lowest precedence splits first, at its rightmost place.
    {"2+3*4", 14},
    {"10-4-3", 3},
    {"6*5/4", 6},  // 6 * (5/4)
    {"1|2&3", 3},
    {"X=Y+1", 2},  // (X=Y)+1: comparisons bind tightest
    {"1<2+1", 2},
    {"2*(3+4)", 14},
    {"((1+2)*(3+4))-(5)", 16},
    {"(1)+(1)+(1)+(1)+(1)+(1)+(1)+(1)+(1)+(1)+(1)+(1)", 12},
    {"-1", 0xFFFF},
    {"+7", 7},
    {"HIGH 1234H", 0x12},
    {"LOW(1234H+1)", 0x35},
    {"HIGH(HERE)", 0x01},
    {"7 AND 12", 4},
    {"5 OR 2", 7},
    {"7 MOD 4", 3},
    {"5 <> 5", 0},
    {"5<>4", 1},
    {"5!=4", 1},
    {"3>2", 1},
    {"2^10", 1024},
    {"HIGHX", 0},  // a name, not the operator: undefined, 0
    // Numbers and characters.
    {"0ABH", 0xAB},
    {"101B", 5},
    {"17O", 15},
    {"17Q", 15},
    {"99D", 99},
    {"'A'", 65},
    {"'a'", 97},
    {"' '", 32},
    {"','", 44},
    {"'A'+1", 66},
    {"$", 0x100},  // after the last statement, the NOP at 100H
    // Symbols, labels, registers and bits.
    {"HERE+2", 0x102},
    {"acc", 0xE0},
    {"p1.3", 0x93},
    {"CY", 0xD7},
    {"20H.3", 3},
    {"90H.3", 0x93},
    {"MYBYTE.3", 0x0B},
    {"FLAGS.7", 0x7F},
    {"MYBYTE.8", 0},  // no bit 8: an error, not a neighbour's bit
    {"33H.1", 0},     // a byte that holds no bits
    {"10H.1", 0},
    {"81H.1", 0},  // an SFR that is not bit-addressable
    {"0F0H.7", 0xF7},
    // Arithmetic at its edges wraps instead of overflowing.
    {"80000000H/0FFFFFFFFH", kWrapped},
    {"80000000H MOD 0FFFFFFFFH", 0},
    {"7FFFFFFFH+1", kWrapped},
    {"10000H*10000H", 0},
    {"2^31", kWrapped},
    {"2^32", 0},
    {"3^100", -818408495 + 0x10000},  // 3^100 modulo 2^32
    {"3^(0-1)", 0},                   // a negative power truncates to 0
    {"3^-1", 2},                      // (3^) - 1: the minus splits first
    {"5/0", 0},
    {"5 MOD 0", 0},
    {"123456789012345678901", 0},  // more than 20 digits
    {"(1+2", 2},                   // an unmatched parenthesis is no group
};

INSTANTIATE_TEST_SUITE_P(Table, Expressions, ::testing::ValuesIn(kExpressions));

TEST_F(AssemblerTest, ANegativeByteOperandIsTakenModulo100H)
{
    EXPECT_EQ(assembler.EvaluateOperand("-1", false), 0xFF);
    EXPECT_EQ(assembler.EvaluateOperand("-1", true), 0xFFFF);
    EXPECT_EQ(assembler.EvaluateOperand("LOW(-2)", false), 0xFE);
}

// The radix a run sets counts for the rest of it, quoted characters read
// in decimal whatever it is, and the next run starts at 10 again. Pass 2
// reads the lines before RADIX as pass 1 did.
TEST_F(AssemblerTest, RadixHoldsForTheRestOfTheRun)
{
    switches = {false, false, false};
    assemble(" DB 10\n RADIX HEX\n DB 10, 'A', 1B, 0ABH, 10D\n RADIX BIN\n DB 101\n RADIX DEC\n DB 10\n RADIX OCT\n");
    EXPECT_EQ(code(0, 8), (std::vector<std::uint8_t>{10, 0x10, 65, 1, 0xAB, 10, 5, 10}));
    EXPECT_EQ(messages(), std::vector<std::string>{"Error: prog.a51 (8): Invalid radix specifier."});
    assemble(" DB 10\n");
    EXPECT_EQ(code(0, 1), std::vector<std::uint8_t>{10});
}

// Number errors are found in pass 2, and in definitions, which only pass 1
// evaluates; an undefined name may come later in an instruction but not
// in a definition.
TEST_F(AssemblerTest, ExpressionMessages)
{
    switches = {false, false, false};
    assemble("A1 EQU LATER\n LJMP LATER\n DB 102B, 19\n DB 1234567890123456789012\n"
             "B1 EQU 1H2H\n SETB MYBYTE.9\nMYBYTE EQU 21H\nLATER: DW NOWHERE\n");
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "Error: prog.a51 (1):  Undefined symbol/label: LATER",
                  "Error: prog.a51 (5):  Invalid digit (for base 16) in number",
                  "Error: prog.a51 (6): Unknown destination bit",
                  "Error: prog.a51 (3):  Invalid digit (for base 2) in number",
                  "Error: prog.a51 (4):  Number to large to convert",
                  "Error: prog.a51 (6):  Invalid bit address 21H.9",
                  "Error: prog.a51 (8):  Undefined symbol/label: NOWHERE",
              }));
    EXPECT_EQ(code(3, 2), (std::vector<std::uint8_t>{4, 19}));  // the bad digit counts as 0
    ASSERT_NE(assembler.LookupSymbol("b1"), nullptr);
    EXPECT_EQ(assembler.LookupSymbol("b1")->value, 0x102);
}

TEST_F(AssemblerTest, SymbolTypes)
{
    switches = {false, false, false};
    assemble(
        "FLAG BIT 21H.4\nBITREF EQU 20H.1\nPLAIN EQU 20H.1+0\nNAMED EQU P1.3\nBYTES DS 4\nWORDS DD 2\nNEXT DS 1\n");
    auto symbol = [&](const char *name) {
        const SymbolNode *s = assembler.LookupSymbol(name);
        return s ? std::make_pair(s->value, s->type) : std::make_pair(-1, -1);
    };
    EXPECT_EQ(symbol("FLAG"), std::make_pair(0x0C, kBitSymbol));
    EXPECT_EQ(symbol("BITREF"), std::make_pair(0x01, kBitSymbol));
    EXPECT_EQ(symbol("PLAIN"), std::make_pair(0x01, kPlainSymbol));
    EXPECT_EQ(symbol("NAMED"), std::make_pair(0x93, kPlainSymbol));
    EXPECT_EQ(symbol("BYTES"), std::make_pair(0, kPlainSymbol));
    EXPECT_EQ(symbol("WORDS"), std::make_pair(4, kPlainSymbol));
    EXPECT_EQ(symbol("NEXT"), std::make_pair(8, kPlainSymbol));
    EXPECT_EQ(assembler.FindBitName("flag", true), 0x0C);
    EXPECT_EQ(assembler.FindBitName("flag", false), -1);
    EXPECT_EQ(assembler.FindBitName("TI", false), 0x99);
    EXPECT_EQ(assembler.FindSfrName("sbuf", false), 0x99);
    EXPECT_EQ(assembler.FindSfrName("TI", true), 0x99);
    EXPECT_EQ(assembler.FindSfrName("TI", false), -1);
}

}  // namespace
}  // namespace petrel::testing
