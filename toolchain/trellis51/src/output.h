#pragma once
// The files a link writes: the Intel-hex image (through the hex list), the
// address-to-line map and the error file.

#include "module.h"

#include "toolchain/common/error_list.h"

#include <optional>
#include <string>
#include <string_view>

namespace trellis {

// Paths derived from the hex path: its extension replaced.
std::string withoutExtension(const std::string &path);
std::string mapPathFor(const std::string &hexPath);
std::string errorPathFor(const std::string &hexPath);

// Every content record of the linked modules at its located address, in
// ascending address order. Each file is written whole or not at all; one
// that cannot be written adds a text naming it and the reason (an older
// file of its name is removed, platform/output_file.h) and gives false.
// Overlapping code adds a text too, but the file is still written.
bool writeHexFile(const Modules &modules, const std::string &hexPath, Errors &errors);

// The map text, with "\n" line ends: per linked module, a file line at each
// change of source file and one line per debug item.
std::string mapText(const Modules &modules);
bool writeMapFile(const Modules &modules, const std::string &mapPath, Errors &errors);

// The error file: the count, then one quoted line per error.
// One that cannot be written adds its text to the errors (for the summary).
std::string errorFileText(const std::string &hexPath, const Errors &errors);
bool writeErrorFile(const std::string &hexPath, Errors &errors);

// The error file read back (every error at line 0 of the hex base); nothing
// when the text does not begin with the count line.
std::optional<toolchain::ErrorList> parseErrorFile(std::string_view text);

}  // namespace trellis
