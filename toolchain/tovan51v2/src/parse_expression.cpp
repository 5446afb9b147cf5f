/*
 * Evaluates expressions while parsing them, with no tree in between: each parse function consumes
 * its terminals and returns the finished Operand. parseExpr calls parseTerm, which calls
 * parseFactor, which comes back to parseExpr for what stands in parentheses. A syntax error only
 * sets failed_; from then on la() matches nothing, the loops end, and the values still returned
 * mean nothing. Nesting is bounded by depth_, which StackGuard objects raise while a construct is
 * open.
 */
#include "expression.h"
#include "parser.h"
#include "terminals.h"

namespace tovan51v2 {

Parser::StackGuard::StackGuard(Parser &parser, int n) : parser_(parser), n_(n)
{
    parser_.depth_ += n_;
    if (parser_.depth_ > StackLimit) {
        // The destructor does not run for an object whose constructor threw, so the count is
        // undone here; otherwise depth_ would stay too high after the catch.
        parser_.depth_ -= n_;
        throw StackOverflow{};
    }
}

bool Parser::accept(int terminal)
{
    if (la() != terminal)
        return false;
    shift();
    return true;
}

bool Parser::expect(int terminal)
{
    if (la() != terminal) {
        error();
        return false;
    }
    shift();
    return true;
}

namespace {

bool termOperator(int t, BinaryOp &op)
{
    switch (t) {
    case '*': op = BinaryOp::Mul; return true;
    case '/': op = BinaryOp::Div; return true;
    case '&': op = BinaryOp::And; return true;
    case '|': op = BinaryOp::Or; return true;
    case '^': op = BinaryOp::Xor; return true;
    case '%': op = BinaryOp::Mod; return true;
    case T_SHR_OP: op = BinaryOp::Shr; return true;
    case T_SHL_OP: op = BinaryOp::Shl; return true;
    case T_AND: op = BinaryOp::LogAnd; return true;
    case T_OR: op = BinaryOp::LogOr; return true;
    case '>': op = BinaryOp::Gt; return true;
    case T_GE: op = BinaryOp::Ge; return true;
    case '<': op = BinaryOp::Lt; return true;
    case T_LE: op = BinaryOp::Le; return true;
    case T_EQ: op = BinaryOp::Eq; return true;
    case T_NE: op = BinaryOp::Ne; return true;
    default: return false;
    }
}

}  // namespace

// expr: term, expr + term, expr - term.
Operand Parser::parseExpr()
{
    Operand left = parseTerm();
    while (la() == '+' || la() == '-') {
        const bool add = la() == '+';
        shift();
        // Two entries stand for the left operand and the operator. The guard ends with each turn,
        // so a long chain of sums costs no depth; only nesting does.
        StackGuard guard(*this, 2);
        left = applyBinary(add ? BinaryOp::Add : BinaryOp::Sub, left, parseTerm());
    }
    return left;
}

// term: factor, term op factor, every op at one level.
Operand Parser::parseTerm()
{
    Operand left = parseFactor();
    BinaryOp op;
    // Equal rank means strict left to right: 1|2&4 is (1|2)&4 = 0. Comparisons bind tighter than
    // '+' too: 2+3<4 is 2+(3<4).
    while (termOperator(la(), op)) {
        shift();
        StackGuard guard(*this, 2);
        left = applyBinary(op, left, parseFactor());
    }
    return left;
}

Operand Parser::parseParenthesised()
{
    if (!expect('('))
        return {};
    StackGuard guard(*this, 2);
    Operand inner = parseExpr();
    expect(')');
    return inner;
}

Operand Parser::parseFactor()
{
    switch (la()) {
    case T_NUMBER: {
        const TokenValue v = shift();
        Operand r;
        r.value = v.value;
        r.type = v.type;
        return r;
    }
    case T_NAME: return asm_.ResolveName(shift().text);
    case '$': {
        shift();
        Operand r;
        // The counter still holds the start of the current instruction, as parseInstruction
        // advances it last.
        r.value = asm_.locationCounter;
        r.type = VT_CODE;
        r.segment = asm_.currentIndex;
        return r;
    }
    case '(': {
        shift();
        // Starting from depth 0, 200 open parentheses pass and the 201st throws.
        StackGuard guard(*this, 1);
        Operand inner = parseExpr();
        expect(')');
        return inner;
    }
    case '-':
    case '~':
    case '!': {
        const int t = la();
        shift();
        StackGuard guard(*this, 1);
        // Recursing into parseFactor binds the operator tighter than a binary one: ~1&3 is (~1)&3
        // = 2.
        const Operand a = parseFactor();
        return applyUnary(t == '-' ? UnaryOp::Neg : t == '~' ? UnaryOp::Not : UnaryOp::LogNot, a);
    }
    case T_LOW:
    case T_HIGH: {
        const bool low = la() == T_LOW;
        shift();
        return applyUnary(low ? UnaryOp::Low : UnaryOp::High, parseParenthesised());
    }
    case T_SHL:
    case T_SHR: {
        const bool left = la() == T_SHL;
        shift();
        if (!expect('('))
            return {};
        StackGuard guard(*this, 2);
        const Operand a = parseExpr();
        if (failed_ || !expect(','))
            return {};
        // Both guards are alive during the second argument: keyword, parenthesis, first argument
        // and comma make four entries.
        StackGuard more(*this, 2);
        const Operand b = parseExpr();
        expect(')');
        return applyShift(left, a, b);
    }
    default: error(); return {};
    }
}

std::optional<Operand> Parser::parseWholeExpression()
{
    try {
        Operand r = parseExpr();
        if (la() != T_END)  // also after a syntax error
            return std::nullopt;
        return r;
    } catch (const StackOverflow &) {
        return std::nullopt;
    }
}

std::optional<Operand> evaluateExpression(Assembly &assembly, const std::string &text)
{
    TextInput input(text);
    Scanner scanner(&input);
    Parser parser(scanner, assembly);
    return parser.parseWholeExpression();
}

}  // namespace tovan51v2
