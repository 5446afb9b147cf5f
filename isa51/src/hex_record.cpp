/*
 * Writes Intel-hex records as upper-case text with no line ending. appendHexRecord does the work,
 * and hexRecord wraps it for a single record.
 */
#include "isa51/hex_record.h"

#include <stdexcept>

namespace isa51 {

void appendHexRecord(std::string &out, std::uint16_t address, std::uint8_t type, std::span<const std::uint8_t> data)
{
    if (data.size() > 0xFF)
        throw std::length_error("an Intel-hex record holds at most 255 bytes");
    static constexpr char digits[] = "0123456789ABCDEF";
    const std::size_t start = out.size();
    // The 11 fixed characters are the colon and two digits each for count, both address bytes,
    // type and checksum; 3 data bytes make 17.
    out.resize(start + 11 + 2 * data.size());
    char *text = out.data() + start;
    std::uint8_t sum = 0;
    const auto append = [&](std::uint8_t byte) {
        *text++ = digits[byte >> 4];
        *text++ = digits[byte & 0x0F];
        sum = static_cast<std::uint8_t>(sum + byte);
    };
    *text++ = ':';
    append(static_cast<std::uint8_t>(data.size()));
    append(static_cast<std::uint8_t>(address >> 8));
    append(static_cast<std::uint8_t>(address));
    append(type);
    for (std::uint8_t byte : data)
        append(byte);
    // The negated sum makes all bytes add up to 0 modulo 256: 00 00 00 01 ends in FF.
    append(static_cast<std::uint8_t>(-sum));
}

std::string hexRecord(std::uint16_t address, std::uint8_t type, std::span<const std::uint8_t> data)
{
    std::string text;
    appendHexRecord(text, address, type, data);
    return text;
}

}  // namespace isa51
