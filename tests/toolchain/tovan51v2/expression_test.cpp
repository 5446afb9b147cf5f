/*
 * Tests the expression evaluator directly, without assembling a source. A fixture fills an
 * Assembly with segments, symbols and externals, and each test passes short strings to
 * evaluateExpression. Most go through check, which compares the value, type, segment and error
 * bits of the returned Operand; text that is no expression must give no Operand at all. The
 * location counter and current segment live in the Assembly too, so a test sets them before it
 * evaluates $.
 */
#include "parser.h"
#include "value_types.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace tovan51v2;

namespace {

// In type, 2 is a plain number. The segment is 0 for an absolute result, but for an external it is
// the external's index, so 0 can also mean the first external; the VT_EXTERNAL bit in type tells
// the two apart.
struct Expected {
    int value;
    int type;
    int segment;
    std::uint32_t errors;
};

// Two relocatable CODE segments, a DATA segment, an external and a few
// absolute symbols.
class RasmExpressions : public testing::Test {
protected:
    // The order of insertion matters: the symbols refer to their segments by number, 1 to 3 for
    // c1, c2 and d3, with 0 for absolute. Externals are numbered from 0 instead. A failed ASSERT
    // here keeps the test body from running on a half-filled table.
    void SetUp() override
    {
        for (const char *name : {"c1", "c2", "d3"}) {
            SegmentRecord s;
            s.name = name;
            s.space = name[0] == 'c' ? SegmentType::Code : SegmentType::Data;
            ASSERT_TRUE(a.segments.AddSegment(s));
        }
        a.symbols.Insert({"lab1", 10, VT_CODE, 1});
        a.symbols.Insert({"lab2", 30, VT_CODE, 1});
        a.symbols.Insert({"other", 5, VT_CODE, 2});
        a.symbols.Insert({"dvar", 4, VT_DATA, 3});
        a.symbols.Insert({"abslab", 0x100, VT_CODE, 0});
        a.symbols.Insert({"abslab2", 0x140, VT_CODE, 0});
        a.symbols.Insert({"acc", 0xE0, VT_DATA, 0});
        // This name is also valid hexadecimal with an h suffix, so it shows whether symbols are
        // looked up before the text is read as a number.
        a.symbols.Insert({"each", 0x42, VT_CODE, 0});
        a.symbols.Insert({"count", 7, VT_SET, 0});
        a.externals.Insert({"ext", 0, VT_CODE | VT_EXTERNAL, 0});
        a.externals.Insert({"ext2", 0, VT_CODE | VT_EXTERNAL, 1});
    }

    // GoogleTest builds a new fixture for each test, so a changed location counter or segment does
    // not carry over to the next one.
    Assembly a;
};

struct ExpressionCase {
    const char *text;
    Expected expected;
};

// The ASSERT must come before r is dereferenced. It returns from this helper alone, so the
// caller's loop goes on with its next case. The text is printed each time because all failures
// report the same lines here.
void check(Assembly &a, const ExpressionCase &c)
{
    const std::optional<Operand> r = evaluateExpression(a, c.text);
    ASSERT_TRUE(r.has_value()) << c.text;
    EXPECT_EQ(r->value, c.expected.value) << c.text;
    EXPECT_EQ(r->type, c.expected.type) << c.text;
    EXPECT_EQ(r->segment, c.expected.segment) << c.text;
    EXPECT_EQ(r->errors, c.expected.errors) << c.text;
}

}  // namespace

TEST_F(RasmExpressions, ArithmeticAndPrecedence)
{
    // Comparisons bind tighter than +: 1 == 2 + 3 is 0 + 3 = 3. A true comparison gives 0xFFFF,
    // while &&, || and ! give 1. Since | and & share a level, 1 | 2 & 4 is 3 & 4 = 0, where C
    // would give 1. Dividing by zero gives 0 and no error bit. For the wrap, 0FFFFh squared is
    // -131071 in 32 bits, and times 0FFFFh again it is 196607; 8000h * 8000h * 2 is the lowest
    // int, whose division by -1 would overflow in plain C++.
    const ExpressionCase cases[] = {
        {"1 == 2 + 3", {3, 2, 0, 0}},
        {"2 + 3 * 4", {14, 2, 0, 0}},
        {"2 * 3 + 4 * 5", {26, 2, 0, 0}},
        {"(1 + 2) * 3", {9, 2, 0, 0}},
        {"10 - 2 - 3", {5, 2, 0, 0}},
        {"8 / 2 / 2", {2, 2, 0, 0}},
        {"1 | 2 & 4", {0, 2, 0, 0}},  // one level, left to right
        {"1 / 0", {0, 2, 0, 0}},
        {"5 % 0", {0, 2, 0, 0}},
        {"-7 / 2", {-3, 2, 0, 0}},
        {"7 % 3", {1, 2, 0, 0}},
        {"3 > 2", {0xFFFF, 2, 0, 0}},
        {"2 >= 3", {0, 2, 0, 0}},
        {"-1 < 0", {0xFFFF, 2, 0, 0}},
        {"4 <= 4", {0xFFFF, 2, 0, 0}},
        {"4 != 4", {0, 2, 0, 0}},
        {"5 && 0", {0, 2, 0, 0}},
        {"5 || 0", {1, 2, 0, 0}},
        {"0x0F ^ 0xFF", {0xF0, 2, 0, 0}},
        {"LOW(1234h)", {0x34, 2, 0, 0}},
        {"HIGH(1234h)", {0x12, 2, 0, 0}},
        {"HIGH(-1)", {0xFF, 2, 0, 0}},
        {"SHL(1, 4)", {16, 2, 0, 0}},
        {"SHR(100h, 4)", {0x10, 2, 0, 0}},
        {"SHL(1, 17)", {1, 2, 0, 0}},
        {"SHR(8, -1)", {8, 2, 0, 0}},
        {"1 << 16", {0, 2, 0, 0}},
        {"1 << 17", {1, 2, 0, 0}},
        {"3 << -1", {3, 2, 0, 0}},
        {"8000h >> 17", {0, 2, 0, 0}},
        {"0FFFFh >> 4", {0x0FFF, 2, 0, 0}},
        {"-1 >> 4", {0xFFFF, 2, 0, 0}},
        {"-1", {-1, 2, 0, 0}},
        {"~0", {-1, 2, 0, 0}},
        {"!5", {0, 2, 0, 0}},
        {"!0", {1, 2, 0, 0}},
        {"- - 3", {3, 2, 0, 0}},
        // Wrapping on 32 bits, never a trap.
        {"0FFFFh * 0FFFFh * 0FFFFh", {196607, 2, 0, 0}},
        {"8000h * 8000h * 2 / -1", {-2147483647 - 1, 2, 0, 0}},
        {"8000h * 8000h * 2 % -1", {0, 2, 0, 0}},
        {"-(8000h * 8000h * 2)", {-2147483647 - 1, 2, 0, 0}},
        {"'A' + 1", {66, 2, 0, 0}},
        {"count + 1", {8, 4, 0, 0}},  // the left operand's type
    };
    for (const ExpressionCase &c : cases)
        check(a, c);
}

TEST_F(RasmExpressions, NamesAndLocationCounter)
{
    a.locationCounter = 0x123;
    // An undefined name counts as 0 and marks the result VT_UNRESOLVED without an error bit, so 5
    // - nowhere still gives 5. A number too large for 16 bits keeps its low 16 bits, 99999
    // becoming 34463, and its VT_MALFORMED mark wins over VT_UNRESOLVED.
    const ExpressionCase absolute[] = {
        {"$", {0x123, VT_CODE, 0, 0}},
        {"$ + 2", {0x125, VT_CODE, 0, 0}},
        {"1 + $", {0x124, VT_CODE, 0, 0}},  // a number plus an address is that address
        {"acc", {0xE0, VT_DATA, 0, 0}},
        {"ACC", {0xE0, VT_DATA, 0, 0}},
        {"each", {0x42, VT_CODE, 0, 0}},  // the label, not 0EACh
        {"beach", {0xBEAC, 2, 0, 0}},     // no such label: a hexadecimal number
        {"FFh", {0xFF, 2, 0, 0}},
        {"abslab2 - abslab", {0x40, 2, 0, 0}},  // the distance is a number
        {"abslab - 100h", {0, VT_CODE, 0, 0}},
        {"nowhere", {0, VT_UNRESOLVED, 0, 0}},
        {"nowhere * 2", {0, VT_UNRESOLVED, 0, 0}},
        {"5 - nowhere", {5, VT_UNRESOLVED, 0, 0}},
        {"-nowhere", {0, VT_UNRESOLVED, 0, 0}},
        {"LOW(nowhere)", {0, VT_UNRESOLVED, 0, 0}},
        {"1 + 99999", {1 + (99999 & 0xFFFF), VT_MALFORMED, 0, 0}},
        {"nowhere + 99999", {99999 & 0xFFFF, VT_MALFORMED, 0, 0}},
    };
    for (const ExpressionCase &c : absolute)
        check(a, c);

    // This follows the loop because the cases above expect $ in segment 0. Now $ belongs to
    // segment 2, as does other, so their segments cancel and 0x123 - 5 = 0x11E is a plain number.
    a.currentIndex = 2;
    a.currentWord = SegmentWord::Code;
    check(a, {"$", {0x123, VT_CODE, 2, 0}});
    check(a, {"$ - other", {0x123 - 5, 2, 0, 0}});
}

// + and - keep segments and externals where an object module can express
// the result; every other use of them is an error.
TEST_F(RasmExpressions, RelocatableOperands)
{
    // A wrong use still yields a value along with E_TYPES. A bad + or - of two relocatable
    // operands keeps the left one's type and segment: other - lab1 is 5 - 10 = -5 in segment 2.
    // Multiplying or shifting drops both, so lab1 * 2 is a plain 20. Comparing needs a common
    // segment: lab2 > lab1 is fine, other > lab1 is not.
    const ExpressionCase cases[] = {
        {"lab2 - lab1", {20, 2, 0, 0}},
        {"lab1 + 5", {15, VT_CODE, 1, 0}},
        {"5 + lab1", {15, VT_CODE, 1, 0}},
        {"lab1 - 5", {5, VT_CODE, 1, 0}},
        {"ext + 2", {2, VT_CODE | VT_EXTERNAL, 0, 0}},
        {"2 + ext2", {2, VT_CODE | VT_EXTERNAL, 1, 0}},
        {"ext2 - ext2", {0, 2, 0, 0}},
        {"lab2 > lab1", {0xFFFF, 2, 0, 0}},
        {"5 - lab1", {-5, 2, 0, E_TYPES}},
        {"lab1 + lab2", {40, VT_CODE, 1, E_TYPES}},
        {"other - lab1", {-5, VT_CODE, 2, E_TYPES}},
        {"ext - ext2", {0, VT_CODE | VT_EXTERNAL, 0, E_TYPES}},
        {"lab1 - ext", {10, VT_CODE, 1, E_TYPES}},
        {"lab1 * 2", {20, 2, 0, E_TYPES}},
        {"2 * lab1", {20, 2, 0, E_TYPES}},
        {"HIGH(lab1)", {0, 2, 0, E_TYPES}},
        {"-ext", {0, 2, 0, E_TYPES}},
        {"SHL(lab1, 1)", {20, 2, 0, E_TYPES}},
        {"other > lab1", {0, 2, 0, E_TYPES}},
        {"(lab1 * 2) + 1", {21, 2, 0, E_TYPES}},  // an error stays with the result
    };
    for (const ExpressionCase &c : cases)
        check(a, c);
}

TEST_F(RasmExpressions, SyntaxErrorsGiveNoValue)
{
    // Register names and a # prefix belong to instruction operands, not to expressions. In 1 2 a
    // valid expression comes first, so text left over must also be refused.
    for (const char *text : {"", "1 +", "(1", "LOW 1", "SHL(1)", "1 2", "* 3", "#1", "A", "R0", "1 = 2"})
        EXPECT_FALSE(evaluateExpression(a, text).has_value()) << text;
}

TEST_F(RasmExpressions, DeepNestingStopsAtTheStackLimit)
{
    // 150 levels must work and 5000 must be turned down with an empty result, not a crash. The run
    // of minus signs checks that prefix operators are limited as well as parentheses.
    const auto nested = [](int depth) { return std::string(depth, '(') + "1" + std::string(depth, ')'); };
    EXPECT_TRUE(evaluateExpression(a, nested(150)).has_value());
    EXPECT_FALSE(evaluateExpression(a, nested(5000)).has_value());
    EXPECT_FALSE(evaluateExpression(a, std::string(5000, '-') + "1").has_value());
}
