#pragma once
// Bytes as the upper-case hexadecimal text the Dorsel lists take.

#include <cstddef>
#include <cstdint>
#include <string>

namespace tovan51v2 {

inline std::string HexText(const std::uint8_t *bytes, std::size_t count)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t k = 0; k < count; ++k) {
        text += digits[bytes[k] >> 4];
        text += digits[bytes[k] & 0xF];
    }
    return text;
}

}  // namespace tovan51v2
