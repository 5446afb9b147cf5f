#pragma once
// A code image from address 0 as Intel-hex text (16-byte data records, then
// the end record), for handing programs to s51 in tests and benchmarks.
// Link isa51.

#include "isa51/hex_record.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace suite::s51 {

inline std::string intelHexText(const std::vector<std::uint8_t> &code)
{
    std::string text;
    for (std::size_t at = 0; at < code.size(); at += 16) {
        const std::size_t n = std::min<std::size_t>(16, code.size() - at);
        text += isa51::hexRecord(static_cast<std::uint16_t>(at), isa51::HexData, std::span(code).subspan(at, n));
        text += '\n';
    }
    return text + isa51::hexRecord(0, isa51::HexEnd, {}) + '\n';
}

}  // namespace suite::s51
