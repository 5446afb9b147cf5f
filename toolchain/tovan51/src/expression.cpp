/*
 * Evaluates operand expressions by rewriting their text until only a sum of atoms is left.
 * evaluate() first tries the whole text as one atom, then sends it to evaluateSum(), or through
 * evaluateGroups() and evaluateProducts() when it holds parentheses, * or /. An atom that is an
 * EQU name leads back into evaluate() through equValue(), which guards against cycles and caches
 * results in the symbol table. The first term that is not Ok ends the evaluation and its status is
 * returned.
 */
#include "expression.h"

#include "sfr_table.h"
#include "symbols.h"
#include "text.h"

namespace tovan51 {
namespace {

// EQU names that refer to EQU names beyond this depth are taken as
// referring back to themselves: it bounds the evaluator's recursion.
constexpr int kMaxEquDepth = 256;

// No operand of a 255-character source line is longer; a longer text is
// not evaluated, which also bounds the rewriting's work.
constexpr std::size_t kMaxExpressionLength = 255;

constexpr EvalResult kUnresolved{EvalStatus::Unresolved, 0};
constexpr EvalResult kError{EvalStatus::Error, 0};

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = toLowerAscii(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // Larger than any base, so the digit test in parseNumber() rejects the character.
    return 99;
}

bool isOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

bool isWordChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

}  // namespace

std::optional<std::uint32_t> parseNumber(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    char last = text.back();
    unsigned base = 10;
    std::string_view digits = text;
    if (!(last >= '0' && last <= '9')) {
        // Only the last character decides: "101b" is binary 5, while "0bh" is hexadecimal 11.
        switch (toLowerAscii(last)) {
        case 'b': base = 2; break;
        case 'd': base = 10; break;
        case 'h':
            base = 16;
            // Without a leading digit the text may be a name, so "0ffh" is 255 but "ffh" is left
            // to the symbol lookup.
            if (!(text.front() >= '0' && text.front() <= '9'))
                return std::nullopt;
            break;
        case 'o': base = 8; break;
        default: return std::nullopt;
        }
        digits.remove_suffix(1);
    }
    if (digits.empty())
        return std::nullopt;
    std::uint32_t value = 0;
    for (char c : digits) {
        int digit = digitValue(c);
        if (digit >= static_cast<int>(base))
            return std::nullopt;
        value = value * base + static_cast<std::uint32_t>(digit);
    }
    return value;
}

EvalResult ExpressionEvaluator::atom(std::string_view text)
{
    text = trim(text);
    // A missing term arrives here as empty text, which is how "-1" or "2+" comes out unresolved.
    if (text.empty())
        return kUnresolved;
    if (auto number = parseNumber(text))
        return {EvalStatus::Ok, *number};
    if (text.size() == 3 && text[0] == '\'' && text[2] == '\'')
        return {EvalStatus::Ok, static_cast<unsigned char>(text[1])};
    // The result is returned even when it is not Ok, so an EQU name hides a label or SFR of the
    // same name.
    if (symbols_.equ(text) != nullptr)
        return equValue(text);
    if (const std::uint32_t *address = symbols_.label(text))
        return {EvalStatus::Ok, *address};
    if (auto sfr = sfrs_.lookup(text))
        return {EvalStatus::Ok, *sfr};
    return kUnresolved;
}

// The name must exist as an EQU, since the pointer is used unchecked; atom() tests this before
// calling.
EvalResult ExpressionEvaluator::equValue(std::string_view name)
{
    EquName *equ = symbols_.equ(name);
    // A cached result holds while the symbol table's generation is unchanged. Unresolved and Error
    // are cached as well, so a failing name is not evaluated again until then.
    if (equ->cachedGeneration == symbols_.generation())
        return {static_cast<EvalStatus>(equ->cachedStatus), equ->cachedValue};
    // With a defined as b and b as a, evaluating a marks it, goes to b and meets a still marked,
    // which gives Error instead of endless recursion.
    if (equ->evaluating || equDepth_ >= kMaxEquDepth)
        return kError;
    equ->evaluating = true;
    ++equDepth_;
    // The text is copied: evaluating it never defines names, but keeps the
    // entry's text safe from any rehash all the same.
    EvalResult result = evaluate(std::string(equ->text));
    --equDepth_;
    // Looked up afresh, so that the pointer from before the evaluation is not relied on.
    equ = symbols_.equ(name);
    equ->evaluating = false;
    equ->cachedGeneration = symbols_.generation();
    equ->cachedStatus = static_cast<int>(result.status);
    equ->cachedValue = result.value;
    return result;
}

EvalResult ExpressionEvaluator::evaluate(std::string_view text)
{
    text = trim(text);
    if (text.empty() || text.size() > kMaxExpressionLength)
        return kUnresolved;
    // Must come before any splitting: the literal '+' would otherwise be cut at its operator
    // character.
    EvalResult whole = atom(text);
    if (whole.status != EvalStatus::Unresolved)
        return whole;
    if (text.find_first_of("()*/") == std::string_view::npos)
        return evaluateSum(text);
    return evaluateGroups(std::string(text));
}

EvalResult ExpressionEvaluator::evaluateGroups(std::string text)
{
    for (;;) {
        // The first closing parenthesis and the nearest opening one before it enclose a group with
        // no other inside, so groups are resolved from the inside out.
        std::size_t close = text.find(')');
        if (close == std::string::npos)
            break;
        std::size_t open = text.rfind('(', close);
        if (open == std::string::npos)
            return kUnresolved;
        EvalResult inner = evaluate(std::string_view(text).substr(open + 1, close - open - 1));
        if (!inner.ok())
            return inner;
        std::uint32_t value = inner.value;
        // Blanks are skipped so that "low (x)" works like "low(x)".
        std::size_t wordEnd = open;
        while (wordEnd > 0 && (text[wordEnd - 1] == ' ' || text[wordEnd - 1] == '\t'))
            --wordEnd;
        std::size_t wordStart = wordEnd;
        while (wordStart > 0 && isWordChar(text[wordStart - 1]))
            --wordStart;
        std::string_view word = std::string_view(text).substr(wordStart, wordEnd - wordStart);
        std::size_t replaceFrom = open;
        if (equalsIgnoringCase(word, "low")) {
            value &= 0xFF;
            replaceFrom = wordStart;
        } else if (equalsIgnoringCase(word, "high")) {
            value = (value >> 8) & 0xFF;
            replaceFrom = wordStart;
        }
        // "high(1234h)+1" becomes "18+1". The view word points into text and must not be used
        // after this. Each round removes one pair of parentheses, so the loop ends.
        text.replace(replaceFrom, close + 1 - replaceFrom, std::to_string(value));
        EvalResult whole = atom(text);
        if (whole.status != EvalStatus::Unresolved)
            return whole;
    }
    // No closing parenthesis is left, so this one has no partner.
    if (text.find('(') != std::string::npos)
        return kUnresolved;
    return evaluateProducts(std::move(text));
}

EvalResult ExpressionEvaluator::evaluateProducts(std::string text)
{
    for (;;) {
        // Taking the leftmost * or / keeps the two at equal rank: "7/2*2" becomes "3*2" and then
        // 6, with the division truncating.
        std::size_t op = text.find_first_of("*/");
        if (op == std::string::npos)
            break;
        std::size_t left = op;
        while (left > 0 && !isOperator(text[left - 1]))
            --left;
        std::size_t right = op + 1;
        while (right < text.size() && !isOperator(text[right]))
            ++right;
        EvalResult a = atom(std::string_view(text).substr(left, op - left));
        if (!a.ok())
            return a;
        EvalResult b = atom(std::string_view(text).substr(op + 1, right - op - 1));
        if (!b.ok())
            return b;
        std::uint32_t value;
        if (text[op] == '*') {
            value = a.value * b.value;
        } else {
            if (b.value == 0)
                return kError;
            value = a.value / b.value;
        }
        // The value is written as plain digits without a sign, so each round removes one operator.
        // "2+3*4" becomes "2+12", which is left to evaluateSum().
        text.replace(left, right - left, std::to_string(value));
    }
    return evaluateSum(text);
}

EvalResult ExpressionEvaluator::evaluateSum(std::string_view text)
{
    std::uint32_t sum = 0;
    bool subtract = false;
    std::size_t start = 0;
    for (;;) {
        std::size_t op = text.find_first_of("+-", start);
        std::size_t end = op == std::string_view::npos ? text.size() : op;
        EvalResult term = atom(text.substr(start, end - start));
        if (!term.ok())
            return term;
        // The sign read before a term applies to that term alone: "10-3+2" runs through 10, 7 and
        // 9.
        sum = subtract ? sum - term.value : sum + term.value;
        if (op == std::string_view::npos)
            return {EvalStatus::Ok, sum};
        subtract = text[op] == '-';
        start = op + 1;
    }
}

}  // namespace tovan51
