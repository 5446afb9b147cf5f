#pragma once
// The settings database (<Binary Directory>/Plover51.zdb): what a profile
// value cannot hold, namely the breakpoints and watches in force when no
// executable project is active and the default option strings of single
// files.
//
// The archive holds the version word (411), the breakpoint list, the watch
// list, the assembler and the C option string. A file of an older version
// holds only its version. An older program wrote no option strings: a
// file that ends where a string would begin lacks it.

#include "plover51/debug/breakpoint.h"
#include "plover51/debug/memval.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plover51 {

// Far beyond any list a user keeps, and still a bound on what is read.
inline constexpr std::size_t MaxSettingsDatabaseBytes = std::size_t{16} << 20;

struct SettingsDatabaseContent {
    std::uint32_t version = 0;
    BreakpointList breakpoints;
    WatchList watches;
    // None when the file holds no string there or an empty one: the
    // current default option string stays.
    std::optional<std::string> asmOptions;
    std::optional<std::string> cOptions;
};

// Always version 411.
std::vector<std::uint8_t> writeSettingsDatabase(const BreakpointList &breakpoints, const WatchList &watches,
                                                std::string_view asmOptions, std::string_view cOptions);

// Throws platform::ArchiveError or BadVersionError when the bytes cannot be
// a settings database; nothing half-read is kept. Watches reference their
// pages in pages (may be null).
SettingsDatabaseContent readSettingsDatabase(std::span<const std::uint8_t> bytes, MemoryPages *pages);

enum class DatabaseFileStatus {
    Loaded,
    Missing,   // no file, or none that can be opened: a first start
    SetAside,  // damaged: reported, and set aside as <path>.bad (or .bad-2, ...)
};

struct DatabaseFileLoad {
    DatabaseFileStatus status = DatabaseFileStatus::Missing;
    SettingsDatabaseContent content;
};

// Reads the file. One that cannot be a database is reported in a warning
// box and moved aside under a name no file has yet (a symbolic link stays,
// and what it names is copied aside), so that the start goes on with the
// defaults and the file is kept for a look. A folder, a FIFO or a device
// found there is reported and left where it is.
DatabaseFileLoad loadSettingsDatabaseFile(const std::string &path, MemoryPages *pages);

// Saves the file whole or not at all; false when it cannot be written.
bool saveSettingsDatabaseFile(const std::string &path, const BreakpointList &breakpoints, const WatchList &watches,
                              std::string_view asmOptions, std::string_view cOptions);

}  // namespace plover51
