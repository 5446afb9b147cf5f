#pragma once
// Splitting and joining the paths of the main IDE. All return new strings;
// an extension includes its dot. Paths use '/'.

#include <string>
#include <string_view>

namespace plover51 {

// The part after the first ch; the whole text when there is none.
std::string GetTextAfter(std::string_view text, char ch);
// From the last '.' to the end; empty when there is none.
std::string GetDotSuffix(std::string_view text);
// Before the last '.'; the whole text when there is none.
std::string StripDotSuffix(std::string_view text);

// The folder without a trailing '/' ("/" for a file in the root, empty for
// a bare name), the file name, the name without extension, the extension.
std::string GetPathDirectory(std::string_view path);
// The folder as GetPathDirectory gives it, as a part of path.
std::string_view PathDirectoryPart(std::string_view path);
std::string GetPathFileName(std::string_view path);
std::string GetPathTitle(std::string_view path);
std::string GetPathExtension(std::string_view path);
// The path with the extension of its file name replaced (or added).
std::string ChangeExtension(std::string_view path, std::string_view extension);

// folder and name joined as std::filesystem's '/' does, then "." and ".."
// resolved lexically; no file is read. A join that is already normal, the
// usual case, is not taken apart, which the build's up-to-date test needs.
std::string JoinPath(std::string_view folder, std::string_view name);

// The full path of relative taken from directory, with "." and ".."
// resolved; the current folder of the process is not changed. A directory
// that is not there: the system error box and an empty string.
std::string GetFullPathFrom(const std::string &directory, const std::string &relative);

// path relative to directory: one "../" for each component of directory
// that path does not share, then the rest of path. Components compare
// exactly, as the file system does. A path or directory that is not
// absolute comes back unchanged.
std::string MakeRelativePath(std::string_view directory, std::string_view path);

// Names (of files, extensions) compared without regard to case.
bool SameNoCase(const std::string &a, const std::string &b);

// Removes one leading and one trailing double quote.
void StripQuotes(std::string &text);

}  // namespace plover51
