// Numbers, atoms and the rewriting evaluation of operand expressions.

#include "expression.h"
#include "sfr_table.h"
#include "symbols.h"

#include <gtest/gtest.h>

#include <optional>

namespace tovan51 {
namespace {

// Checks how operand texts become 32-bit values, from single numbers through whole expressions to
// the symbol table behind them. The expression tests share a fixture that fills a symbol table and
// evaluates against it, and some tests add names afterwards to see them picked up. Results fall
// into three groups that must stay apart: a value, Unresolved for a text that has no value at
// present, and Error for self-reference, excessive depth or division by zero.
struct NumberCase {
    const char *text;
    std::optional<std::uint32_t> value;
};

class Tovan51Numbers : public ::testing::TestWithParam<NumberCase> {};

// The last character selects the base, and a text that does not fit it gives no value instead of a
// partial one.
TEST_P(Tovan51Numbers, TakeTheirBaseFromTheLastCharacter) { EXPECT_EQ(parseNumber(GetParam().text), GetParam().value); }

// In 1010b the b means binary, giving 10. The text 0x1F ends in F, which is no suffix, and is not
// decimal either, so it has no value. 4294967296 is 2 to the power 32 and wraps to 0.
INSTANTIATE_TEST_SUITE_P(
    Suffixes, Tovan51Numbers,
    ::testing::Values(NumberCase{"1010b", 10}, NumberCase{"1010B", 10}, NumberCase{"12d", 12}, NumberCase{"0Ch", 12},
                      NumberCase{"0ch", 12}, NumberCase{"14o", 12}, NumberCase{"14O", 12}, NumberCase{"12", 12},
                      NumberCase{"0", 0}, NumberCase{"0FFFFh", 0xFFFF}, NumberCase{"4294967295", 0xFFFFFFFFu},
                      // wraps as unsigned 32-bit
                      NumberCase{"4294967296", 0u}, NumberCase{"0x1F", std::nullopt},  // no C prefixes
                      NumberCase{"FFh", std::nullopt},  // a hex number begins with a digit
                      NumberCase{"12b", std::nullopt},  // 2 is no binary digit
                      NumberCase{"18o", std::nullopt}, NumberCase{"1A", std::nullopt}, NumberCase{"b", std::nullopt},
                      NumberCase{"h", std::nullopt}, NumberCase{"", std::nullopt}, NumberCase{"1 2", std::nullopt}));

// Holds the names the tables refer to. The EQUs include one that uses itself, a pair that use each
// other, and "later", whose target no one has defined yet.
class Tovan51Expressions : public ::testing::Test {
protected:
    Tovan51Expressions() : evaluator(symbols, SfrTable::forProcessor(0))
    {
        symbols.defineLabel("Start", 0x1234);
        symbols.defineEqu("count", "10");
        symbols.defineEqu("twice", "count*2");
        symbols.defineEqu("self", "self+1");
        symbols.defineEqu("ping", "pong");
        symbols.defineEqu("pong", "1+ping");
        symbols.defineEqu("later", "forward");
    }

    // The table must be declared before the evaluator, because members are constructed in this
    // order and the evaluator's constructor is given the table.
    SymbolTable symbols;
    ExpressionEvaluator evaluator;
};

struct ExpressionCase {
    const char *text;
    EvalStatus status;
    std::uint32_t value;
};

class Tovan51ExpressionValues : public Tovan51Expressions, public ::testing::WithParamInterface<ExpressionCase> {};

TEST_P(Tovan51ExpressionValues, Evaluate)
{
    EvalResult r = evaluator.evaluate(GetParam().text);
    EXPECT_EQ(r.status, GetParam().status);
    // The value is compared only on success, so the 0 in rows that expect a failure is a filler
    // and states nothing about r.value.
    if (r.ok()) {
        EXPECT_EQ(r.value, GetParam().value);
    }
}

constexpr EvalStatus Ok = EvalStatus::Ok;
constexpr EvalStatus Unresolved = EvalStatus::Unresolved;
constexpr EvalStatus Error = EvalStatus::Error;

// Operators of equal rank work from left to right: 2*3/4 is 6/4, truncated to 1. Arithmetic is
// unsigned, so 2-5 wraps to FFFFFFFDh and adding 10 comes back to 7. In low(high(0ABCDh)*2) the
// inner part is 0ABh, doubled 156h, and its low byte 56h.
INSTANTIATE_TEST_SUITE_P(
    Table, Tovan51ExpressionValues,
    ::testing::Values(
        ExpressionCase{"2+3*4", Ok, 14}, ExpressionCase{"(2+3)*4", Ok, 20}, ExpressionCase{" 7 ", Ok, 7},
        ExpressionCase{"10-4-3", Ok, 3}, ExpressionCase{"8/2/2", Ok, 2}, ExpressionCase{"2*3/4", Ok, 1},
        ExpressionCase{"2-5+10", Ok, 7}, ExpressionCase{"2-5", Ok, 0xFFFFFFFDu}, ExpressionCase{"low(1234h)", Ok, 0x34},
        ExpressionCase{"HIGH(1234h)", Ok, 0x12}, ExpressionCase{"high (start)+1", Ok, 0x13},
        ExpressionCase{"low(high(0ABCDh)*2)", Ok, 0x56}, ExpressionCase{"((1+2)*(3+4))", Ok, 21},
        ExpressionCase{"'A'", Ok, 0x41}, ExpressionCase{"'+'", Ok, '+'}, ExpressionCase{"'A'+1", Ok, 0x42},
        ExpressionCase{"START", Ok, 0x1234}, ExpressionCase{"start+2", Ok, 0x1236}, ExpressionCase{"ACC", Ok, 0xE0},
        ExpressionCase{"psw.3", Ok, 0xD3}, ExpressionCase{"count", Ok, 10}, ExpressionCase{"twice+1", Ok, 21},
        ExpressionCase{"count*count", Ok, 100},
        // An EQU is evaluated when used: its name stands for its value, not its text.
        ExpressionCase{"twice*2", Ok, 40}, ExpressionCase{"", Unresolved, 0}, ExpressionCase{"-1", Unresolved, 0},
        ExpressionCase{"nowhere", Unresolved, 0}, ExpressionCase{"later", Unresolved, 0},
        ExpressionCase{"(1+2", Unresolved, 0}, ExpressionCase{"1+2)", Unresolved, 0},
        ExpressionCase{"()", Unresolved, 0}, ExpressionCase{"2**3", Unresolved, 0},
        ExpressionCase{"1 2", Unresolved, 0},
        // Errors rather than endless recursion or a crash.
        ExpressionCase{"self", Error, 0}, ExpressionCase{"ping+1", Error, 0}, ExpressionCase{"5/0", Error, 0},
        ExpressionCase{"5/(3-3)", Error, 0}, ExpressionCase{"count/(count-10)", Error, 0}));

// Each name is the next one plus 1, ending in 0 at c1000. From c990 that is ten steps and gives
// 10, while c0 would need a thousand nested evaluations and must end in Error.
TEST_F(Tovan51Expressions, LongEquChainsEndWithAnError)
{
    for (int i = 0; i < 1000; ++i)
        symbols.defineEqu("c" + std::to_string(i), "c" + std::to_string(i + 1) + "+1");
    symbols.defineEqu("c1000", "0");
    EXPECT_EQ(evaluator.evaluate("c990").value, 10u);
    EXPECT_EQ(evaluator.evaluate("c0").status, EvalStatus::Error);
}

TEST_F(Tovan51Expressions, SharedEquNamesAreEvaluatedOnce)
{
    // Each level uses the next one twice: without reuse this is 2^60 steps.
    for (int i = 0; i < 60; ++i)
        symbols.defineEqu("d" + std::to_string(i), "d" + std::to_string(i + 1) + "+d" + std::to_string(i + 1));
    symbols.defineEqu("d60", "1");
    EvalResult r = evaluator.evaluate("d59");
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.value, 2u);
}

// Starting at one character and adding two at a time, the loop stops at exactly 255 characters,
// which hold 128 ones. Two more characters make the text too long. The bracketed text must be
// turned down in the same way, without its nesting exhausting the stack.
TEST_F(Tovan51Expressions, TextsLongerThanASourceLineAreNotEvaluated)
{
    std::string sum = "1";
    while (sum.size() < 255)
        sum += "+1";
    EXPECT_EQ(evaluator.evaluate(sum).value, 128u);
    EXPECT_EQ(evaluator.evaluate(sum + "+1").status, EvalStatus::Unresolved);
    EXPECT_EQ(evaluator.evaluate(std::string(100000, '(') + "1" + std::string(100000, ')')).status,
              EvalStatus::Unresolved);
}

// An Unresolved answer must not be remembered: the same text gives 40h+1 as soon as the label
// exists.
TEST_F(Tovan51Expressions, AForwardLabelResolvesOnceDefined)
{
    EXPECT_EQ(evaluator.evaluate("later+1").status, EvalStatus::Unresolved);
    symbols.defineLabel("forward", 0x40);
    EXPECT_EQ(evaluator.evaluate("later+1").value, 0x41u);
}

// Labels and EQUs share one set of names. A refused definition must leave the first one untouched,
// so the label stays 5 and the EQU text stays "8".
TEST(Tovan51SymbolTableNames, IgnoreCaseAndAreDefinedOnceAcrossKinds)
{
    SymbolTable symbols;
    EXPECT_TRUE(symbols.defineLabel("Loop", 5));
    EXPECT_FALSE(symbols.defineLabel("LOOP", 6));
    EXPECT_FALSE(symbols.defineEqu("loop", "1"));
    EXPECT_TRUE(symbols.defineEqu("Width", "8"));
    EXPECT_FALSE(symbols.defineLabel("width", 1));
    EXPECT_FALSE(symbols.defineLabel("", 1));
    ASSERT_NE(symbols.label("lOoP"), nullptr);
    EXPECT_EQ(*symbols.label("lOoP"), 5u);
    ASSERT_NE(symbols.equ("WIDTH"), nullptr);
    EXPECT_EQ(symbols.equ("WIDTH")->text, "8");
}

}  // namespace
}  // namespace tovan51
