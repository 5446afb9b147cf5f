#pragma once
// An address-to-line map read back, in the form the linker and the absolute
// assembler both write: a line "#name" or "#\"name\"" names the source file
// of the lines after it; every other line holds a code address in hex and a
// line number in decimal.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace toolchain {

struct LineMapEntry {
    std::string file;  // as the map names it; empty where no line named one
    std::uint32_t address = 0;
    int line = 0;

    bool operator==(const LineMapEntry &) const = default;
};

// Every entry in the order of the map. A file line too short to hold a name
// names none; a line that is neither is passed over.
std::vector<LineMapEntry> parseLineMap(std::string_view text);

// The first entry at the address, or null.
const LineMapEntry *findLineByAddress(const std::vector<LineMapEntry> &map, std::uint32_t address);

// The first entry of the line in the file (as the map names it, compared
// without regard to case), or null.
const LineMapEntry *findAddressByLine(const std::vector<LineMapEntry> &map, std::string_view file, int line);

}  // namespace toolchain
