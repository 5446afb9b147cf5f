#pragma once
// The absolute assembler's error list in the quoted form the error document
// shows: "file" TAB line TAB message, one line per error.

#include <optional>
#include <string>
#include <string_view>

namespace plover51 {

// The rewrite's name, in the current folder.
inline constexpr std::string_view ConvertedErrorFileName = "~tmp.err";

// The two header lines are skipped; a text that ends on its first line gives
// nothing. A second error of a source line (a line without a tab) repeats
// the file and line of the one before, so that each error is one line.
std::optional<std::string> convertAbsoluteErrorText(std::string_view text);

// Reads the error file and writes the rewrite to ConvertedErrorFileName;
// its name, or nothing when the file cannot be read, ends on its first line
// or the rewrite cannot be written.
std::optional<std::string> ConvertErrorFile(const std::string &path);

}  // namespace plover51
