#pragma once
// The SFR definition file sfr<n>.inc that the SFR window shows: one entry a
// line, "name data address" for a register and "name bit register.n" or
// "name bit bitaddress" for a bit; ";" starts a comment. Lines that do not
// read are skipped; the entries come in file order.

#include "plover51/debug/memval.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plover51 {

struct SfrDefinition {
    std::string name;
    // The register of a bit given as register.n, else empty.
    std::string registerName;
    std::uint16_t address = 0;
    int bitNumber = -1;
    // The bit's own address when it was given that way, else 0.
    std::uint16_t bitAddress = 0;
    int space = SfrSpace;

    bool operator==(const SfrDefinition &) const = default;
};

// A number as the file and the Watch dialog write it: a trailing "H" or "h"
// (hexadecimal), "0x" or any second character "x" or "X" (hexadecimal
// after the first two characters), else decimal; the whole text must read.
std::optional<std::uint32_t> ParseSfrNumber(std::string_view text);
// Hexadecimal digits, with or without a leading "0x" or a trailing "H".
std::optional<std::uint32_t> ParseHexText(std::string_view text);
// Decimal digits only.
std::optional<std::uint32_t> ParseDecimalText(std::string_view text);

// Where the chip keeps a bit: 00-7F in the bit-addressable bytes 20H-2FH of
// internal data, 80-FF in the SFR whose address is the bit address rounded
// down to a multiple of 8.
struct BitLocation {
    std::uint16_t address;
    int bitNumber;
    int space;
};
BitLocation LocateBit(std::uint16_t bitAddress);

std::vector<SfrDefinition> ParseSfrDefinitions(std::string_view text);

// "<include>/sfr<processor>.inc"; a separator is added when missing.
std::string SfrDefinitionPath(const std::string &includeDirectory, int processor);

// The file's entries as watched values of one byte; an unreadable file
// gives none. A file larger than an SFR definition file can be gives none
// too, and problem (when given) says so, for the user.
WatchList LoadSfrDefinitionFile(const std::string &path, MemoryPages *pages, std::string *problem = nullptr);

}  // namespace plover51
