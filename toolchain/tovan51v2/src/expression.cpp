/*
 * Computes the operators of assembler expressions on operands that carry a value, type, segment
 * and error bits. Each function is pure: it merges the operands' errors, works out the value, then
 * judges whether the segments allow the operation. A value is still produced when E_TYPES is set.
 * The sticky types are applied last, so a malformed or unresolved operand overrides whatever type
 * the operator chose.
 */
#include "expression.h"

#include <cstdint>

namespace tovan51v2 {

namespace {

using u32 = std::uint32_t;

// Sums are done unsigned because signed overflow is undefined in C++: 7FFFFFFFh + 1 wraps to
// -2147483648.
int wrap(u32 v) { return static_cast<int>(v); }
// Division needs the wider type: -2147483648 / -1 is 2147483648, which does not fit an int and
// wraps back to -2147483648.
int wrap64(std::int64_t v) { return static_cast<int>(static_cast<u32>(static_cast<std::uint64_t>(v))); }

// Malformed and unresolved operands spread to the result; 0 when neither.
int stickyType(const Operand &a, const Operand &b)
{
    if (a.type == VT_MALFORMED || b.type == VT_MALFORMED)
        return VT_MALFORMED;
    if (a.type == VT_UNRESOLVED || b.type == VT_UNRESOLVED)
        return VT_UNRESOLVED;
    return 0;
}

// The external flag is compared too, so an external and a segment with the same number do not
// count as one base.
bool sameBase(const Operand &a, const Operand &b) { return a.external() == b.external() && a.segment == b.segment; }

bool isAddress(int type) { return (type & VT_ADDRESSES) != 0; }

Operand addOrSubtract(bool add, const Operand &a, const Operand &b)
{
    Operand r;
    r.value = add ? wrap(u32(a.value) + u32(b.value)) : wrap(u32(a.value) - u32(b.value));
    r.errors = a.errors | b.errors;
    r.type = a.type;
    r.segment = 0;
    if (a.absolute() && b.absolute()) {
        // A number plus an address is that address; the distance between
        // two addresses is a number.
        if (add && a.type == VT_NUMBER && isAddress(b.type))
            r.type = b.type;
        else if (!add && isAddress(a.type) && isAddress(b.type))
            r.type = VT_NUMBER;
    } else if (!a.absolute() && b.absolute()) {
        // A relocatable address plus or minus an absolute value stays in its segment with its own
        // type.
        r.segment = a.segment;
    } else if (add && a.absolute()) {
        // 5 + label is as good as label + 5, but 5 - label has no relocatable meaning and ends in
        // the error branch.
        r.type = b.type;
        r.segment = b.segment;
    } else if (!add && !a.absolute() && sameBase(a, b)) {
        // The unknown base cancels out: offsets 30h and 10h in one segment differ by the plain
        // number 20h.
        r.type = VT_NUMBER;
    } else {
        // Left here are sums of two relocatable operands, differences across segments, and an
        // absolute value minus a relocatable one.
        r.errors |= E_TYPES;
        r.segment = a.segment;
    }
    if (const int sticky = stickyType(a, b))
        r.type = sticky;
    return r;
}

}  // namespace

Operand applyBinary(BinaryOp op, const Operand &a, const Operand &b)
{
    if (op == BinaryOp::Add || op == BinaryOp::Sub)
        return addOrSubtract(op == BinaryOp::Add, a, b);

    const u32 ua = u32(a.value);
    const u32 ub = u32(b.value);
    Operand r;
    r.type = VT_NUMBER;
    r.errors = a.errors | b.errors;
    bool comparison = false;
    switch (op) {
    case BinaryOp::Mul: r.value = wrap(ua * ub); break;
    // A zero divisor gives 0 and sets no error bit, here and for Mod.
    case BinaryOp::Div: r.value = b.value == 0 ? 0 : wrap64(std::int64_t(a.value) / std::int64_t(b.value)); break;
    case BinaryOp::Mod: r.value = b.value == 0 ? 0 : wrap64(std::int64_t(a.value) % std::int64_t(b.value)); break;
    case BinaryOp::And: r.value = wrap(ua & ub); break;
    case BinaryOp::Or: r.value = wrap(ua | ub); break;
    case BinaryOp::Xor: r.value = wrap(ua ^ ub); break;
    // The shift is logical on 32 bits and only then cut to 16, so -1 shifted by 4 still gives
    // FFFFh, while FFFFh gives 0FFFh.
    case BinaryOp::Shr:
        if (b.value > 16)
            r.value = 0;
        else if (b.value < 0)
            r.value = a.value;
        else
            r.value = wrap((ua >> ub) & 0xFFFF);
        break;
    // A count outside 0 to 16 leaves the value as it is, even above 16, where Shr gives 0.
    case BinaryOp::Shl: r.value = (b.value >= 0 && b.value <= 16) ? wrap((ua << ub) & 0xFFFF) : a.value; break;
    case BinaryOp::LogAnd: r.value = (a.value != 0 && b.value != 0) ? 1 : 0; break;
    case BinaryOp::LogOr: r.value = (a.value != 0 || b.value != 0) ? 1 : 0; break;
    default:
        comparison = true;
        bool truth = false;
        switch (op) {
        case BinaryOp::Gt: truth = a.value > b.value; break;
        case BinaryOp::Ge: truth = a.value >= b.value; break;
        case BinaryOp::Lt: truth = a.value < b.value; break;
        case BinaryOp::Le: truth = a.value <= b.value; break;
        case BinaryOp::Eq: truth = a.value == b.value; break;
        default: truth = a.value != b.value; break;
        }
        // Comparisons yield FFFFh for true, unlike the logical operators, which yield 1. They
        // compare signed values, so -1 is less than 0.
        r.value = truth ? 0xFFFF : 0;
        break;
    }
    // Comparing two places in one segment is sound; anything else that
    // involves a segment or an external has no place in an object module.
    const bool sound = (a.absolute() && b.absolute()) || (comparison && sameBase(a, b));
    if (!sound)
        r.errors |= E_TYPES;
    if (const int sticky = stickyType(a, b))
        r.type = sticky;
    return r;
}

Operand applyUnary(UnaryOp op, const Operand &a)
{
    const u32 ua = u32(a.value);
    Operand r;
    r.errors = a.errors;
    switch (op) {
    case UnaryOp::Neg: r.value = wrap(0u - ua); break;
    // Inverts all 32 bits, so the complement of 0 is -1 and not FFFFh.
    case UnaryOp::Not: r.value = wrap(~ua); break;
    case UnaryOp::LogNot: r.value = a.value == 0 ? 1 : 0; break;
    case UnaryOp::Low: r.value = wrap(ua & 0xFF); break;
    case UnaryOp::High: r.value = wrap((ua >> 8) & 0xFF); break;
    }
    r.type = (a.type & VT_KINDS) ? VT_NUMBER : VT_EXTERNAL;
    // This holds for Low and High as well: half of a relocatable address is refused.
    if (!a.absolute())
        r.errors |= E_TYPES;
    if (const int sticky = stickyType(a, a))
        r.type = sticky;
    return r;
}

// Differs from the Shr of applyBinary in that a count above 16 returns the value unchanged instead
// of 0.
Operand applyShift(bool left, const Operand &a, const Operand &b)
{
    const u32 ua = u32(a.value);
    Operand r;
    r.errors = a.errors | b.errors;
    // The range also keeps the count below 32, beyond which a C++ shift of this type is undefined.
    if (b.value >= 0 && b.value <= 16)
        r.value = wrap((left ? ua << u32(b.value) : ua >> u32(b.value)) & 0xFFFF);
    else
        r.value = a.value;
    r.type = ((a.type & VT_KINDS) && (b.type & VT_KINDS)) ? VT_NUMBER : VT_EXTERNAL;
    if (!a.absolute() || !b.absolute())
        r.errors |= E_TYPES;
    if (const int sticky = stickyType(a, b))
        r.type = sticky;
    return r;
}

}  // namespace tovan51v2
