#pragma once
// Option strings in files: read with any line ends, written with CR LF.

#include <optional>
#include <string>
#include <string_view>

namespace optbox51 {

// The text with LF line ends; nothing when the file cannot be read, holds a
// NUL, or is longer than an option string may be (it would be cut and the
// cut text written back).
std::optional<std::string> readOptionFile(const std::string &path);

// Writes a complete new file beside the old one and only then puts it in
// its place; false, the old file untouched, when that fails.
bool writeOptionFile(const std::string &path, std::string_view text);

}  // namespace optbox51
