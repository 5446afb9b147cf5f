/*
 * Judges operands and turns bit selectors and branch targets into instruction bytes. Errors come
 * back as bits beside the byte, so callers can combine them and go on.
 */
#include "operand_checks.h"

#include "isa51/isa51.h"

namespace tovan51v2 {

std::uint32_t CheckOperand(int type, int mask)
{
    // These types are compared whole, so an external that also has a kind goes on to the mask
    // test.
    if (type == VT_MALFORMED)
        return E_CONSTANT;
    if (type == VT_UNRESOLVED)
        return E_UNRESOLVED;
    if (type == VT_EXTERNAL)
        return E_UNRESOLVED_EXPR;
    return (type & mask) ? 0 : E_TYPES;
}

ByteResult ConvertBit(const Operand &bit)
{
    ByteResult r;
    if (!bit.absolute() || !(bit.type & VT_BITSEL)) {
        r.byte = static_cast<std::uint8_t>(bit.value & 0xFF);
        return r;
    }
    const int bitNo = bit.value & 0xFF;
    const int byte = (bit.value >> 8) & 0xFF;
    if (bitNo > 7)
        r.errors |= E_CONSTANT;
    // Upper bytes take the bit number directly, so 0xE0 with bit 7 gives 0xE7. Bytes 0x20 to 0x2F
    // map to 0 to 0x7F: 0x20 with bit 3 is 0x103, cut to 0x03.
    if (byte >= 0x80) {
        r.byte = static_cast<std::uint8_t>(byte | bitNo);
        if (byte % 8 != 0)
            r.errors |= E_CONSTANT;
    } else {
        r.byte = static_cast<std::uint8_t>((byte * 8 + bitNo) & 0xFF);
        if (byte < 0x20 || byte > 0x2F)
            r.errors |= E_CONSTANT;
    }
    return r;
}

Operand bitRelocationOperand(const Operand &bit)
{
    Operand r = bit;
    if (bit.type & VT_BITSEL)
        r.value = ((bit.value >> 8) & 0xFF) * 8 + (bit.value & 0xFF);
    return r;
}

RelativeResult RelativeByte(const Operand &target, int next, int currentSegment)
{
    RelativeResult r;
    if (target.type == VT_CODE && target.segment == currentSegment) {
        // From next 0x105 back to 0x100 the distance is -5, stored as 0xFB.
        const int d = (target.value & 0xFFFF) - (next & 0xFFFF);
        if (d < -128 || d > 127)
            r.errors |= E_BRANCH;
        r.byte = static_cast<std::uint8_t>(d & 0xFF);
    } else if (target.type == VT_CODE || target.type == (VT_CODE | VT_EXTERNAL)) {
        r.relocate = true;
    } else if (target.type == VT_NUMBER && target.segment == 0) {
        r.byte = static_cast<std::uint8_t>(target.value & 0xFF);
    } else {
        r.errors |= E_TYPES;
    }
    r.errors |= target.errors;
    return r;
}

std::uint32_t BlockCheck(const Operand &target, int next, int currentSegment)
{
    // With next at 0x07FF, a target at 0x0800 is already out of reach.
    if (target.external() || target.segment != currentSegment)
        return 0;
    return isa51::addr11Reaches(static_cast<std::uint16_t>(next), static_cast<std::uint16_t>(target.value)) ? 0
                                                                                                            : E_BRANCH;
}

}  // namespace tovan51v2
