/*
 * Sorts an operand's text into a kind by a chain of tests whose order matters. classifyOperand
 * starts from the default, Expression with the whole text, then tries a leading '#' or '/', the
 * fixed forms as squeeze folds them, '@R' and at last R with a number. Text that passes none of
 * these keeps the default, so nothing is rejected here.
 */
#include "operand.h"

#include "expression.h"
#include "text.h"

#include <array>

namespace tovan51 {
namespace {

// The text folded to lower case without blanks, when it is short enough to
// be one of the fixed forms.
bool squeeze(std::string_view text, std::array<char, 16> &buffer, std::string_view &out)
{
    std::size_t n = 0;
    for (char c : text) {
        if (isBlank(c))
            continue;
        // Only non-blank characters take room, so "@A + DPTR" fills 7 of the 16 places; a
        // seventeenth means no fixed form can match.
        if (n == buffer.size())
            return false;
        buffer[n++] = toLowerAscii(c);
    }
    out = std::string_view(buffer.data(), n);
    return true;
}

}  // namespace

Operand classifyOperand(std::string_view text)
{
    Operand op;
    op.expr = text;
    if (text.empty())
        return op;
    if (text[0] == '#') {
        op.kind = OperandKind::Immediate;
        op.expr = trim(text.substr(1));
        return op;
    }
    if (text[0] == '/') {
        op.kind = OperandKind::NotBit;
        op.expr = trim(text.substr(1));
        return op;
    }
    static constexpr struct {
        std::string_view form;
        OperandKind kind;
        int reg;
    } kFixedForms[] = {
        {"a", OperandKind::A, 0},
        {"c", OperandKind::C, 0},
        {"ab", OperandKind::AB, 0},
        {"dptr", OperandKind::Dptr, 0},
        {"@dptr", OperandKind::AtDptr, 0},
        {"@a+dptr", OperandKind::AtAPlusDptr, 0},
        {"@a+pc", OperandKind::AtAPlusPc, 0},
        {"@r0", OperandKind::AtR, 0},
        {"@r1", OperandKind::AtR, 1},
    };
    std::array<char, 16> buffer;
    std::string_view form;
    if (squeeze(text, buffer, form)) {
        for (const auto &fixed : kFixedForms) {
            if (form == fixed.form) {
                op.kind = fixed.kind;
                op.reg = fixed.reg;
                return op;
            }
        }
    }
    // @R0 and @R1 have returned by now, so "@R2" or "@Rx" ends here; '@' before anything else
    // stays an expression.
    std::string_view afterAt = text[0] == '@' ? trim(text.substr(1)) : std::string_view{};
    if (!afterAt.empty() && toLowerAscii(afterAt[0]) == 'r') {
        op.kind = OperandKind::AtOtherR;
        return op;
    }
    if (toLowerAscii(text[0]) == 'r') {
        // Without a number after the r, as in "rcount", the kind stays Expression; "R8" becomes
        // RegisterAbove7 with reg still 0.
        if (auto number = parseNumber(text.substr(1))) {
            if (*number <= 7) {
                op.kind = OperandKind::Register;
                op.reg = static_cast<int>(*number);
            } else {
                op.kind = OperandKind::RegisterAbove7;
            }
        }
    }
    return op;
}

}  // namespace tovan51
