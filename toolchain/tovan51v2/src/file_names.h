#pragma once
// The files of one assembly, named after its source (the extensions of
// file_kinds.h), and the small file operations of the per-source run.

#include "toolchain/common/file_kinds.h"

#include <string>
#include <vector>

namespace tovan51v2 {

// The path with its extension (from the last dot of its last component)
// replaced by extension, which includes its dot. False, and result left
// alone, for an empty path.
bool SwapExtension(const std::string &path, const std::string &extension, std::string &result);
// The same for a path known not to be empty.
std::string withExtension(const std::string &path, const std::string &extension);

// True when the file was deleted (a folder never is).
bool DeleteFileByName(const std::string &name);

// Puts source in the place of destination and removes source: a rename, or
// where a rename cannot be done a copy written whole (platform/
// output_file.h) and a delete. False when nothing was moved: a source that
// is missing or cannot be read leaves no older destination behind, which
// would pass for this run's; a destination that cannot be written adds its
// report to failures.
bool MoveFileOver(const std::string &destination, const std::string &source, std::vector<std::string> &failures);

// Whether a path can be written between the double quotes of the error
// file and the line-information file.
bool QuotablePath(const std::string &path);

}  // namespace tovan51v2
