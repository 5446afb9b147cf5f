#pragma once
// Whole files the IDE keeps for itself (the settings database): a read that
// takes only a regular file up to a bound, and a save that replaces the old
// file only once the new one is complete.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plover51 {

enum class FileReadStatus { Read, Missing, NotRegularFile, TooLarge, Unreadable };

struct FileBytes {
    FileReadStatus status = FileReadStatus::Missing;
    std::vector<std::uint8_t> bytes;
};

FileBytes ReadFileBytes(const std::string &path, std::size_t maxBytes);

// Writes a new file beside path and renames it over path; on failure the
// old file stays and no new file is left. errno tells why.
bool SaveFileBytes(const std::string &path, std::span<const std::uint8_t> bytes);

}  // namespace plover51
