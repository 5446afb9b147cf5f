// How the shell reads and writes its files (the workspace, RADIX.DAT). A
// read takes only a regular file, so a folder or a FIFO of the name is
// refused at once; a save replaces the old file only by a complete new one,
// so a failed save leaves it as it was.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace petrel {

// Up to maxBytes of the file's start; nothing when it is no regular file
// or cannot be read.
std::optional<std::string> ReadFileHead(const std::string &path, std::size_t maxBytes);
bool SaveDataFile(const std::string &path, std::string_view bytes);

}  // namespace petrel
