/*
 * Turns an address text, a space and a width into a WatchPlace, or into the message for the first
 * rule that is broken. The text is reduced to a byte address and, for bits, a bit number; after
 * that the checks run from the bit's space to the address ranges. The result is all in the
 * returned WatchCheck, whose place means something only when error is empty.
 */
#include "plover51/debug/watch_address.h"

#include "plover51/debug/memval.h"
#include "plover51/debug/sfr_file.h"

#include <optional>

namespace plover51 {

namespace {

WatchCheck refuse(const char *text) { return WatchCheck{text, {}}; }

}  // namespace

WatchCheck CheckWatchAddress(std::string_view addressText, int space, WatchWidth width)
{
    const std::size_t first = addressText.find_first_not_of(" \t");
    addressText = first == std::string_view::npos
        ? std::string_view()
        : addressText.substr(first, addressText.find_last_not_of(" \t") - first + 1);
    if (addressText.empty())
        return refuse("An address is required");
    std::uint32_t address = 0;
    int bitNumber = -1;
    bool bit = false;
    if (const std::optional<std::uint32_t> number = ParseSfrNumber(addressText)) {
        address = *number;
        if (width == WatchWidth::Bit) {
            bit = true;
            if (address <= 0xFF) {
                const BitLocation where = LocateBit(static_cast<std::uint16_t>(address));
                address = where.address;
                bitNumber = where.bitNumber;
            } else {
                // A bit address beyond 0xFF never passes: 0x105 becomes 0x100 with bit 5, refused
                // by the Sfr check or, in the Sfr space, by the range check.
                bitNumber = static_cast<int>(address % 8);
                address -= address % 8;
            }
        }
    } else {
        // A byte address (hexadecimal; decimal digits read as hexadecimal
        // too), a dot and a bit number.
        const std::size_t dot = addressText.find('.');
        if (dot == std::string_view::npos)
            return refuse("Invalid address");
        // "20.3" gives byte 0x20 and bit 3; "20.8" is refused.
        const std::optional<std::uint32_t> byte = ParseHexText(addressText.substr(0, dot));
        const std::optional<std::uint32_t> bitText = ParseDecimalText(addressText.substr(dot + 1));
        if (!byte || !bitText || *bitText > 7)
            return refuse("Invalid address");
        address = *byte;
        bitNumber = static_cast<int>(*bitText);
        bit = true;
    }
    if (bit) {
        if (width != WatchWidth::Bit)
            return refuse("Address implies bit variable but the \"Bit\" button is not active");
        // Byte addresses split at 0x80 between the two bit spaces, so a bit in code or external
        // data is refused by one of these two checks.
        if (address < 0x80 && space != IDataSpace)
            return refuse("Address implies bit-addressible internal memory but the \"Internal\" button is not active");
        if (address >= 0x80 && space != SfrSpace)
            return refuse("Address implies bit-addressible SFR memory but the \"Sfr\" button is not active");
    }
    if ((space == CodeSpace || space == XDataSpace) && address > 0xFFFF)
        return refuse("Address should be in the range [0x0000..0xFFFF]");
    if ((space == IDataSpace || width == WatchWidth::Bit) && address > 0xFF)
        return refuse("Address should be in the range [0x00..0xFF]");
    if (space == SfrSpace && (address < 0x80 || address > 0xFF))
        return refuse("Address should be in range [0x80..0xFF]");
    // The second byte of a word at 0xFFFF would lie outside the 16-bit address range.
    if (width == WatchWidth::Word && address == 0xFFFF)
        return refuse("Word addresses should be in the range [0x0000..0xFFFE]");
    // The ranges above keep the address within 16 bits, so the cast drops nothing.
    return WatchCheck{
        {}, WatchPlace{static_cast<std::uint16_t>(address), bit ? bitNumber : -1, space, width == WatchWidth::Word}};
}

}  // namespace plover51
