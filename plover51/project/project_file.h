#pragma once
// The project file (.zpr): an archive of the version word (411), the
// modules, and for an executable project its breakpoints, its watches and
// its two option strings. A file of an older version holds WORD module
// fields and no option strings.
//
// Text is stored in the Western code page with '\' in paths (see
// stored_text.h); in memory it is UTF-8 with '/'.

#include "plover51/debug/breakpoint.h"
#include "plover51/debug/memval.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace plover51 {

// The largest project file read: far beyond any list of modules.
inline constexpr std::size_t MaxProjectFileBytes = std::size_t{16} << 20;

// One module as the file holds it.
struct ModuleRecord {
    static constexpr std::string_view ClassName = "CModule";
    static constexpr std::uint16_t Schema = 0;

    std::string fileName;  // relative to the project folder, or absolute
    std::string description;
    std::uint32_t origin = 0;
    std::uint32_t exclude = 0;
    std::uint32_t moduleType = 0;
    std::uint32_t language = 0;
    std::uint32_t editor = 0;

    bool operator==(const ModuleRecord &) const = default;
};

struct ProjectFileContent {
    // 411, or 0 for a file of an older version.
    std::uint32_t version = 0;
    std::vector<ModuleRecord> modules;
    BreakpointList breakpoints;
    WatchList watches;
    // A breakpoint or watch record of another version: both lists are
    // empty and nothing after them was read.
    bool recordsDropped = false;
    // Empty when the file holds none (an older version, or a file that
    // ends before them).
    std::string asmOptions;
    std::string cOptions;
};

// A file that cannot be read as a project: of a newer version, or
// damaged before the option strings.
class ProjectFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// executable: the file holds the lists and the strings after the modules.
// Watches reference their pages in pages (may be null).
ProjectFileContent readProjectFile(std::span<const std::uint8_t> bytes, bool executable, MemoryPages *pages);

// A text of the project that the file cannot hold.
class UnstorableTextError : public std::runtime_error {
public:
    explicit UnstorableTextError(std::string text);
    const std::string &text() const { return text_; }

private:
    std::string text_;
};

struct ExecutableRecords {
    const BreakpointList &breakpoints;
    const WatchList &watches;
    const std::string &asmOptions;
    const std::string &cOptions;
};

// Always version 411; executable null for a plain project. Throws
// UnstorableTextError before anything is written.
std::vector<std::uint8_t> writeProjectFile(const std::vector<const ModuleRecord *> &modules,
                                           const ExecutableRecords *executable);

}  // namespace plover51
