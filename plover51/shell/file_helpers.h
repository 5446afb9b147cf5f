#pragma once
// File and folder operations of the main IDE. A failing call leaves the
// system's reason in errno, for FormatSystemErrorBox(flags, 0).

#include <string>

namespace plover51 {

// Creates one folder: true when created or already there. A file of that
// name: a warning box and false; any other failure: the system error box and
// false.
bool CreateDirectoryChecked(const std::string &path);

// Copies or moves a file unless both paths name the same file (then true at
// once). Names compare as the file system does: a.c and A.c are two files.
// A move does not replace an existing target; it also crosses file systems.
bool CopyFileIfDifferent(const std::string &source, const std::string &target, bool failIfExists);
bool MoveFileIfDifferent(const std::string &source, const std::string &target);

// The number of line feeds in the file; -1 when it cannot be read.
int CountFileLines(const std::string &path);

// Deletes the file; false for an empty name or when it cannot be deleted.
bool RemoveFile(const std::string &path);
// Copies the source's bytes into the target, which is replaced whole once
// the copy is complete. False when the source cannot be read or the target
// cannot be written; the target is then left as it was. A source and
// target that are one file copy nothing and give true.
bool CopyFileContents(const std::string &source, const std::string &target);
// CopyFileContents, then RemoveFile of the source: true only when both do.
// A file moved onto itself stays.
bool MoveFileByCopy(const std::string &source, const std::string &target);

// The parent of the folder that holds the program, without a trailing '/'.
std::string GetInstallDirectory();

}  // namespace plover51
