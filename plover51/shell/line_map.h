#pragma once
// Lookups in the address-to-line map files that the linker and the absolute
// assembler write (read by toolchain/common/line_map.h), with the map's
// names resolved against its folder.

#include <cstdint>
#include <string>

namespace plover51 {

// The line of the first entry at the address, and its source file resolved
// against the map's folder. False when the map cannot be read or has none.
bool LookupLineByAddress(const std::string &mapPath, std::uint32_t address, int &line, std::string &sourcePath);

// True when the map holds a line at all: a program linked without debug
// information has a map without lines, or none.
bool MapHasLineInformation(const std::string &mapPath);

// The address of the first entry with the line in sourcePath; the file names
// compare exactly first, then without regard to case. sourcePath becomes the
// map's name of the file, resolved.
bool LookupAddressByLine(const std::string &mapPath, std::uint32_t &address, int line, std::string &sourcePath);

}  // namespace plover51
