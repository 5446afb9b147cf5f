#pragma once
// A profile file in the Windows form (an INI file): "[section]" lines, each
// followed by "name=value" entries. As the Windows profile calls read it:
// section and entry names compare without regard to case, the first of a
// repeated section or entry wins, names and values lose the blanks around
// them, a value in matching quotes loses them, a line starting with ";" is
// a comment, and a line without "=" is an entry with an empty value. Any
// line end is accepted. Reading never fails: what is not understood is
// skipped. Sections and entries are indexed as they are read, so a lookup
// costs the same in a file of ten sections as in one of ten thousand.

#include "platform/export.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

class PLATFORM_API ProfileFile {
public:
    static ProfileFile parse(std::string_view text);

    bool hasSection(std::string_view section) const;
    // The entry names of the section, in file order, each once; empty
    // without the section.
    std::vector<std::string> keys(std::string_view section) const;
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    // The entries of the section as keys() names them, with their values.
    std::vector<std::pair<std::string, std::string>> entries(std::string_view section) const;

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    // A section's entries are entries_[first, first + count): each name
    // once, the first kept. A repeated section adds nothing, as the first
    // of that name is the one read.
    struct Section {
        std::size_t first = 0;
        std::size_t count = 0;
    };
    const Section *find(std::string_view section) const;

    std::vector<Section> sections_;
    std::vector<Entry> entries_;
    // Folded (lower-case) section names, and section number with folded
    // entry name, to the index in sections_ and entries_.
    std::unordered_map<std::string, std::size_t> bySection_;
    std::unordered_map<std::string, std::size_t> byEntry_;
};

// Writes a profile file that ProfileFile reads back as written: CR LF line
// ends; a value with blanks or a quote at either end goes in quotes, and a
// line break inside a value becomes a blank (the form has no room for it).
class PLATFORM_API ProfileFileWriter {
public:
    void section(std::string_view name, const std::vector<std::pair<std::string, std::string>> &entries);
    const std::string &text() const { return text_; }

private:
    std::string text_;
};

}  // namespace platform
