#pragma once
// The error bits a source line can collect, and their texts in bit order.

#include <cstdint>
#include <string_view>

namespace tovan51 {

enum ErrorBit : std::uint16_t {
    DuplicateLabel = 0x001,
    IllegalLabel = 0x002,
    UnexpectedOperands = 0x004,
    OperandExpected = 0x008,
    IllegalOperand = 0x010,
    TooManyOperands = 0x020,
    BranchOutOfBounds = 0x040,
    IllegalOpCode = 0x080,
    UnresolvedOperands = 0x100,
};

inline constexpr int kErrorBitCount = 9;

// The text of bit number i (0 to 8).
std::string_view errorBitText(int bit);

// How many errors a set of bits counts: one per bit.
int errorCount(std::uint16_t bits);

}  // namespace tovan51
