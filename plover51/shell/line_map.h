#pragma once
// Lookups in the address-to-line map files that the linker and the absolute
// assembler write: a '#' line names the source file (quoted by the linker)
// of the address lines after it, each a hexadecimal address and a decimal
// line number.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plover51 {

struct LineMapEntry {
    std::string file;  // as the map names it; empty before any file line
    std::uint32_t address = 0;
    int line = 0;
};

// The map's address lines in order. This is the one reader of the format in
// the IDE; lines that are neither file nor address lines are skipped.
std::vector<LineMapEntry> readLineMap(std::string_view text);

// The line of the first entry at the address, and its source file resolved
// against the map's folder. False when the map cannot be read or has none.
bool LookupLineByAddress(const std::string &mapPath, std::uint32_t address, int &line, std::string &sourcePath);

// The address of the first entry with the line in sourcePath; the file names
// compare exactly first, then without regard to case. sourcePath becomes the
// map's name of the file, resolved.
bool LookupAddressByLine(const std::string &mapPath, std::uint32_t &address, int line, std::string &sourcePath);

}  // namespace plover51
