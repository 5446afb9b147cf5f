#pragma once
// A source file as the scanner sees it.

#include <optional>
#include <string>
#include <string_view>

namespace mendle_core {

// CR LF and a lone CR become LF. A text that does not end with a line end
// gets one, wherever its length falls, so the last line scans like any other.
std::string normaliseSource(std::string raw);

// The normalised text of a regular file; nothing when it cannot be read.
std::optional<std::string> readSourceFile(const std::string &path);

// Finds a file named in a source or by a caller: '\' is a separator, and a
// name missing as written is looked up once more without regard to case.
// Gives the text, or nothing when no regular file can be read.
std::optional<std::string> openNamedFile(const std::string &name);

// Whether a path can stand between the double quotes of an output line.
bool isQuotablePath(std::string_view path);

}  // namespace mendle_core
