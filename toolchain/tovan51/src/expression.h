#pragma once
// Numbers, atoms and operand expressions.
//
// Expressions are evaluated by rewriting: the innermost parenthesised group
// (with low/high before it) is replaced by its value in decimal, then the
// leftmost * or / between its two atoms, until only atoms joined by + and -
// are left, which are summed left to right. Arithmetic is unsigned 32-bit
// and wraps.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovan51 {

class SfrTable;
class SymbolTable;

// A text without blanks whose last character gives the base: a digit
// decimal, b binary, d decimal, h hexadecimal (the text must then begin
// with a digit), o octal; every character before it a digit of that base.
std::optional<std::uint32_t> parseNumber(std::string_view text);

enum class EvalStatus {
    Ok,
    // Cannot be evaluated (yet): an unknown name, a malformed text.
    Unresolved,
    // Can never be evaluated: an EQU name that refers back to itself,
    // division by zero.
    Error,
};

struct EvalResult {
    EvalStatus status = EvalStatus::Unresolved;
    std::uint32_t value = 0;

    bool ok() const { return status == EvalStatus::Ok; }
};

class ExpressionEvaluator {
public:
    ExpressionEvaluator(SymbolTable &symbols, const SfrTable &sfrs) : symbols_(symbols), sfrs_(sfrs) {}

    EvalResult evaluate(std::string_view text);

    // A number, a character literal 'c', an EQU name (its text evaluated),
    // a label or an SFR table name, tried in that order.
    EvalResult atom(std::string_view text);

private:
    EvalResult evaluateGroups(std::string text);
    EvalResult evaluateProducts(std::string text);
    EvalResult evaluateSum(std::string_view text);
    EvalResult equValue(std::string_view name);

    SymbolTable &symbols_;
    const SfrTable &sfrs_;
    int equDepth_ = 0;
};

}  // namespace tovan51
