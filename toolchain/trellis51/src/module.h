#pragma once
// The plain data of one link: modules as the reader fills them and the later
// stages (resolve, place, patch, write) read and update them.

#include <cstdint>
#include <string>
#include <vector>

namespace trellis {

struct Segment {
    std::uint8_t id = 0;
    std::uint8_t info = 0;  // low 3 bits: the memory space
    std::uint8_t relocationType = 0;
    std::uint32_t size = 0;  // bits for a BIT segment
    std::string name;
    // Set by placement.
    std::uint32_t base = 0;
    std::uint32_t groupBase = 0;  // base of the first placed segment of this name
    bool located = false;

    std::uint8_t type() const { return info & 7; }
};

struct Public {
    std::uint8_t segmentId = 0;  // 0: absolute
    std::uint8_t info = 0;
    std::uint16_t offset = 0;
    std::string name;
};

struct External {
    std::uint8_t idBlock = 0;
    std::uint8_t externalId = 0;
    std::uint8_t info = 0;
    std::string name;
};

struct Content {
    std::uint8_t segmentId = 0;  // 0: absolute
    std::uint16_t offset = 0;
    std::vector<std::uint8_t> data;  // patched in place by the fixups
};

struct Fixup {
    std::uint16_t location = 0;  // into the data of its content record
    std::uint8_t refType = 0;
    std::uint8_t idBlock = 0;
    std::uint8_t id = 0;
    std::uint16_t offset = 0;
    std::size_t content = 0;  // index of the content record it patches
};

struct DebugLine {
    std::uint8_t segmentId = 0;
    std::uint16_t offset = 0;
    std::uint16_t line = 0;
    std::size_t scope = 0;  // index into Module::scopes
};

struct Module {
    std::string path;  // the file it came from: the error texts name it
    std::string name;  // from its header record
    std::size_t fileSize = 0;
    bool linked = false;
    bool read = false;
    std::vector<Segment> segments;
    std::vector<Public> publics;
    std::vector<External> externals;
    std::vector<Content> contents;
    std::vector<Fixup> fixups;
    std::vector<DebugLine> debugLines;
    std::vector<std::string> scopes;  // scope names; 0 is the empty one

    // The segment whose id field is id, or null.
    const Segment *segmentWithId(std::uint8_t id) const;
};

using Modules = std::vector<Module>;
using Errors = std::vector<std::string>;

// Located address of a content record or debug item of the module: its
// offset plus the base of its segment, when it has one. Nothing when the
// segment id names no segment of the module.
bool locate(const Module &module, std::uint8_t segmentId, std::uint32_t offset, std::uint32_t &address);

}  // namespace trellis
