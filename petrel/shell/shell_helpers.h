// Small text and path helpers of the stand-alone IDE's shell. Paths take '/'
// and, from stored files, '\' as separators.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace petrel {

// The path without its extension (from the last dot of its file name on).
std::string CutExtension(std::string_view path);
// The file name: the text after the last separator.
std::string CutDirectory(std::string_view path);
// The folder: the text before the last separator ("/" for a file in the
// root, "" for a bare name).
std::string DirectoryOf(std::string_view path);
// folder + "/" + name; the bare name when the folder is empty.
std::string JoinPath(std::string_view folder, std::string_view name);

// The next line of text at pos, without its end, and pos moved past it; a
// line ends at CR LF, LF or a lone CR, or after maxLength characters (its
// rest is the next line). Nothing at the end of the text.
std::optional<std::string_view> ReadLine(std::string_view text, std::size_t &pos, std::size_t maxLength);

// The text up to the delimiter (all of it when there is none); text moves
// past the delimiter.
std::string_view TakeField(std::string_view &text, char delimiter);
// A decimal number after leading blanks, with an optional sign and at most
// 18 digits (the rest is ignored); fallback when the field is blank, 0
// when it holds no number.
long long TakeDecimalField(std::string_view field, long long fallback);
// The next comma-separated field as a decimal number.
int TakeIntField(std::string_view &text, int fallback);
int ClampToInt(long long value);

}  // namespace petrel
