/*
 * Holds the message text for each error bit and converts between memory spaces and value type
 * flags, in both directions.
 */
#include "value_types.h"

namespace tovan51v2 {

// The order is fixed by the error bits: E_RANGE is 0x400, bit 10, so its text must stay at index
// 10.
const char *const AsmErrorTable[ErrorBitCount] = {
    "Symbol or label is already defined",
    "Incorrect symbol or label",
    "Unexpected operand(s)",
    "Operand expected",
    "Unresolved operand(s)",
    "Too many operands",
    "Attempt to branch out of bounds",
    "Incorrect op code",
    "Unresolved operand(s)",
    "Undecodable line",
    "Operand(s) out of range",
    "Incorrect operand types",
    "Incorrect register use",
    "Incorrect constant",
    "Incorrect segment",
    "Too many segments",
    "Segment redefined",
    "Undefined segment",
    "Missing END statement",
    "Syntax error",
    "Code overlaps code placed before",
};

int typeOfSpace(SegmentType space)
{
    switch (space) {
    case SegmentType::Code: return VT_CODE;
    case SegmentType::XData: return VT_XDATA;
    case SegmentType::Data: return VT_DATA;
    case SegmentType::IData: return VT_IDATA;
    case SegmentType::Bit: return VT_BIT;
    }
    return VT_OTHER;
}

bool spaceOfType(int type, SegmentType &space)
{
    // The mask drops the external and bit-selector flags: 0x840, external code, becomes 0x40 and
    // gives Code. A type with no address flag, or with two, matches no case and leaves space
    // unchanged.
    switch (type & VT_ADDRESSES) {
    case VT_CODE: space = SegmentType::Code; return true;
    case VT_XDATA: space = SegmentType::XData; return true;
    case VT_DATA: space = SegmentType::Data; return true;
    case VT_IDATA: space = SegmentType::IData; return true;
    case VT_BIT: space = SegmentType::Bit; return true;
    default: return false;
    }
}

}  // namespace tovan51v2
