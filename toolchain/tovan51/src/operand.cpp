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
    std::array<char, 16> buffer;
    std::string_view form;
    if (squeeze(text, buffer, form)) {
        if (form == "a")
            op.kind = OperandKind::A;
        else if (form == "c")
            op.kind = OperandKind::C;
        else if (form == "ab")
            op.kind = OperandKind::AB;
        else if (form == "dptr")
            op.kind = OperandKind::Dptr;
        else if (form == "@dptr")
            op.kind = OperandKind::AtDptr;
        else if (form == "@a+dptr")
            op.kind = OperandKind::AtAPlusDptr;
        else if (form == "@a+pc")
            op.kind = OperandKind::AtAPlusPc;
        else if (form == "@r0" || form == "@r1") {
            op.kind = OperandKind::AtR;
            op.reg = form[2] - '0';
        } else if (form.starts_with("@r"))
            op.kind = OperandKind::AtOtherR;
        if (op.kind != OperandKind::Expression)
            return op;
    } else if (text.size() > 2 && text[0] == '@' && toLowerAscii(text[1]) == 'r') {
        op.kind = OperandKind::AtOtherR;
        return op;
    }
    if (toLowerAscii(text[0]) == 'r') {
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
