#pragma once
// The installation folder: the parent of the folder holding the running
// program (build/ in a build tree), with the suite's folders under it.

#include "platform/export.h"

#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view IncludeFolderName = "Include";
inline constexpr std::string_view WorkFolderName = "Work";
inline constexpr std::string_view BinFolderName = "Bin";
inline constexpr std::string_view DocumentsFolderName = "Documents";

// Without a trailing '/'. Taken from /proc/self/exe; when that cannot be
// read, the current folder.
PLATFORM_API std::string installFolder();

// installFolder() + "/" + name, without a trailing '/'.
PLATFORM_API std::string installSubfolder(std::string_view name);

// Tests point the installation folder elsewhere; an empty folder goes back
// to the running program's.
PLATFORM_API void setInstallFolderOverride(std::string folder);

}  // namespace platform
