#pragma once
// The librarian's work over plain bytes: modules checked and gathered.

#include "toolchain/omf51/omf51.h"

#include <optional>
#include <string>
#include <vector>

namespace pask {

// The largest library the linker reads whole.
constexpr std::size_t MaxLibraryBytes = 0x10000;

// The module's bytes from its header to its end record, or nothing when a
// record's checksum is wrong or the end record is missing or names another
// module.
std::optional<omf51::ByteView> checkedModule(omf51::ByteView module);

struct FileModules {
    std::vector<omf51::Bytes> modules;
    std::optional<std::string> error;  // the file's problem, when it has one
};

// The modules of an object file or a library, each checked.
FileModules modulesOf(omf51::ByteView file, const std::string &path);

// The library: its header record with the module count, then the modules.
omf51::Bytes libraryBytes(const std::vector<omf51::Bytes> &modules);

}  // namespace pask
