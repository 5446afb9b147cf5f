#pragma once
// A code image from address 0 as Intel-hex text (16-byte data records, then
// the end record), for handing programs to s51 in tests and benchmarks.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace suite::s51 {

inline std::string intelHexText(const std::vector<std::uint8_t> &code)
{
    std::string text;
    char field[32];
    for (std::size_t at = 0; at < code.size(); at += 16) {
        const std::size_t n = std::min<std::size_t>(16, code.size() - at);
        unsigned sum = static_cast<unsigned>(n + (at >> 8) + (at & 0xFF));
        std::snprintf(field, sizeof field, ":%02zX%04zX00", n, at);
        text += field;
        for (std::size_t k = 0; k < n; ++k) {
            std::snprintf(field, sizeof field, "%02X", code[at + k]);
            text += field;
            sum += code[at + k];
        }
        std::snprintf(field, sizeof field, "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
        text += field;
    }
    return text + ":00000001FF\n";
}

}  // namespace suite::s51
