#pragma once
// Paths as the suite's files and sources spell them.

#include "platform/export.h"

#include <string>

namespace platform {

// A '\' read from a source or a stored file is a folder separator.
PLATFORM_API std::string toSlashes(std::string path);

// The path itself when it names an existing file; otherwise, when the last
// component matches one entry of its folder without regard to case, that
// entry's path; otherwise the path unchanged.
PLATFORM_API std::string resolveIgnoringCase(const std::string &path);

}  // namespace platform
