#pragma once
// The Intel-hex file of a wholly absolute program, written through the
// Dorsel hex list with 32 data bytes per record.

#include "line_record.h"

#include <string>

namespace tovan51v2 {

// Writes <argument>.hex from the code-space records; false when the file
// cannot be created.
bool WriteHexFile(const LineList &lines, const std::string &argument);

}  // namespace tovan51v2
