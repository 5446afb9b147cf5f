#pragma once
// The files of one assembly, named after its source (the extensions of
// file_kinds.h), and the small file operations of the per-source run.

#include "toolchain/common/file_kinds.h"

#include <string>

namespace tovan51v2 {

// The path with its extension (from the last dot of its last component)
// replaced by extension, which includes its dot. False, and result left
// alone, for an empty path.
bool SwapExtension(const std::string &path, const std::string &extension, std::string &result);
// The same for a path known not to be empty.
std::string withExtension(const std::string &path, const std::string &extension);

// True when the file was deleted.
bool DeleteFileByName(const std::string &name);

// Copies source over destination. The destination is touched only once the
// source is open; false when either cannot be opened or a read or write
// fails.
bool CopyFileBlocks(const std::string &destination, const std::string &source);

// Puts source in the place of destination and removes source: a rename, or
// a copy and a delete where a rename cannot be done. False when the
// destination could not be made.
bool MoveFileOver(const std::string &destination, const std::string &source);

// Whether a path can be written between the double quotes of the error
// file and the line-information file.
bool QuotablePath(const std::string &path);

}  // namespace tovan51v2
