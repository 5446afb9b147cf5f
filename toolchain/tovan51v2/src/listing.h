#pragma once
// The listing of an assembly: every line of the expanded source with its
// source file and line, address and object bytes, a heading wherever the
// source file changes, and the error messages under the lines that have
// them. The Dorsel listing list formats and writes it.

#include "assembly.h"
#include "line_info.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tovan51v2 {

// One entry of the listing list; unset fields are left out of the line.
struct ListingEntry {
    std::optional<int> expandedLine;
    std::optional<int> sourceLine;
    std::optional<int> address;
    std::optional<std::string> object;  // hexadecimal digits
    std::optional<std::string> text;
    std::optional<std::string> heading;

    bool operator==(const ListingEntry &) const = default;
};

// The lines of the source files the listing quotes, each file read once.
class SourceLines {
public:
    // Line n (1-based) without its trailing blanks, tabs and line end;
    // nothing when the file or the line is missing.
    std::optional<std::string> line(const std::string &file, int n);

private:
    std::map<std::string, std::optional<std::vector<std::string>>> files_;
};

std::vector<ListingEntry> ListingEntries(const LineList &lines, const std::string &argument, LineInfo &lineInfo,
                                         SourceLines &sources);

// Writes <argument>.lst when file-flag bit 0 is set and there are lines,
// the argument can be opened and its line information read; then, with
// bit 1 and a source name, appends the symbol report to <source>.lst. The
// report of a listing that cannot be written whole (platform/
// output_file.h), or empty.
std::string WriteListing(const Assembly &assembly, const std::string &argument, unsigned fileFlags,
                         const std::string &source);

}  // namespace tovan51v2
