#pragma once
// Conversion of the digit strings of the number notations, shared by the
// scanner and by the resolution of bit-selector parts.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tovan51v2 {

struct DigitValue {
    std::uint32_t value = 0;  // modulo 2^32
    bool overflow = false;    // the true value does not fit 32 bits
};

// The digits in the base, all of them; nothing when the text is empty or
// holds a character that is no digit of the base.
std::optional<DigitValue> convertDigits(std::string_view digits, int base);

inline bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isHexDigit(char c) { return isDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace tovan51v2
