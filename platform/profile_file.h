#pragma once
// A profile file in the Windows form (an INI file): "[section]" lines, each
// followed by "name=value" entries. As the Windows profile calls read it:
// section and entry names compare without regard to case, the first of a
// repeated section or entry wins, names and values lose the blanks around
// them, a value in matching quotes loses them, a line starting with ";" is
// a comment, and a line without "=" is an entry with an empty value. Any
// line end is accepted. Reading never fails: what is not understood is
// skipped.

#include "platform/export.h"

#include <optional>
#include <string>
#include <string_view>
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
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    const Section *find(std::string_view section) const;

    std::vector<Section> sections_;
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
