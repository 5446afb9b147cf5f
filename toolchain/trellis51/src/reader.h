#pragma once
// The input side of a link: files cut into modules, each module's records
// parsed into a module record.

#include "module.h"

#include "toolchain/omf51/omf51.h"

#include <string>
#include <vector>

namespace trellis {

// How much a link holds; input past a limit is reported, never dropped
// silently.
struct ReadLimits {
    std::size_t modules = 256;
    std::size_t segments = 256;
    std::size_t publics = 256;
    std::size_t externals = 256;
    std::size_t contents = 256;
    std::size_t fixups = 1024;
    std::size_t debugLines = 4096;
};

// Bytes of a file that are looked at.
constexpr std::size_t MaxFileBytes = 0x10000;

// Parses one module. On failure adds the one text of the part that failed
// (header, definitions, data/debug, end) and gives false. Entries past a
// limit add their own text but leave the module read.
bool readModule(omf51::ByteView bytes, const std::string &path, bool library, const ReadLimits &limits, Module &module,
                Errors &errors);

// Takes the bytes of one file (at most MaxFileBytes of them, the file being
// fileSize long): an object file or a library is cut into modules, and those
// that parse are appended. The caller refuses files of fewer than 4 bytes.
void takeFileBytes(omf51::ByteView bytes, std::size_t fileSize, const std::string &path, const ReadLimits &limits,
                   Modules &modules, Errors &errors);

// Reads the files of the link list in order: an empty path ends the list, a
// path given before is skipped. A file that cannot be opened or holds fewer
// than 4 bytes adds its text and gives false at once (the link ends).
bool readInputs(const std::vector<std::string> &paths, const ReadLimits &limits, Modules &modules, Errors &errors);

}  // namespace trellis
