#pragma once
// Text as project files hold it: 8-bit characters of the Western code page
// (Windows-1252) and '\' between the parts of a path. In memory the same
// text is UTF-8 and paths use '/'. Every stored byte has one character, the
// five bytes the code page leaves undefined included (as the C1 controls),
// so a file reads and writes back byte for byte.

#include <optional>
#include <string>
#include <string_view>

namespace plover51 {

std::string StoredTextToUtf8(std::string_view stored);
// None when the text is not UTF-8 or holds a character the code page lacks.
std::optional<std::string> Utf8ToStoredText(std::string_view text);

std::string StoredPathToMemory(std::string_view stored);
// None as for text, and for a name holding '\' (it would come back as a
// separator).
std::optional<std::string> MemoryPathToStored(std::string_view path);

}  // namespace plover51
