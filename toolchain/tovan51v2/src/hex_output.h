#pragma once
// The Intel-hex file of a wholly absolute program, written through the
// Dorsel hex list with 32 data bytes per record.

#include "line_record.h"

#include <string>

namespace tovan51v2 {

// Writes <argument>.hex from the code-space records. The report of a file
// that cannot be written whole (platform/output_file.h), or empty.
std::string WriteHexFile(const LineList &lines, const std::string &argument);

}  // namespace tovan51v2
