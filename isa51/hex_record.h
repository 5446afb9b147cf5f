#pragma once
// One Intel-hex record as text, for every writer of hex files:
//
//   isa51::hexRecord(0x0030, isa51::HexData, bytes)  -> ":0300300002337A1E"
//                                          (bytes 02 33 7A)
//   isa51::hexRecord(0, isa51::HexEnd, {})            -> ":00000001FF"
//
// ':' then the byte count, the address, the type, the data and the checksum
// (the two's complement of the sum of every byte before it), two upper-case
// digits a byte. The caller adds the line end its file form wants.

#include <cstdint>
#include <span>
#include <string>

namespace isa51 {

// The record types the suite writes.
inline constexpr std::uint8_t HexData = 0x00;
inline constexpr std::uint8_t HexEnd = 0x01;
inline constexpr std::uint8_t HexSegment = 0x02;  // extended segment address

// The value of a hex digit of either case; -1 for any other character.
constexpr int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A record holds at most 255 data bytes; more throw std::length_error.
std::string hexRecord(std::uint16_t address, std::uint8_t type, std::span<const std::uint8_t> data);
// The same record appended to out (for writers of many records).
void appendHexRecord(std::string &out, std::uint16_t address, std::uint8_t type, std::span<const std::uint8_t> data);

}  // namespace isa51
