#pragma once
// What a double-click on a line of an output pane points at: the parsers
// of the Build pane's error lines and of the Find in Files pane's results.

#include <optional>
#include <string>
#include <string_view>

namespace plover51 {

// A Build pane line that names a place: the file, the line number (above
// 0) and the message after it.
struct BuildPaneEntry {
    std::string file;
    int line = 0;
    std::string text;
};

// Lines of the error files begin with the quoted file name, then the line
// number and the message: "\"main.asm\" 12 undefined symbol". A line that
// does not begin so, or whose number is 0 or missing, names nothing.
std::optional<BuildPaneEntry> ParseBuildPaneLine(std::string_view line);

struct FindPaneEntry {
    std::string file;
    int line = 0;
};

// A Find in Files result "sub/main.c (12): x = 1;" names the file under
// the search's folder and the line; any other line names nothing.
std::optional<FindPaneEntry> ParseFindPaneLine(std::string_view line, std::string_view folder);

}  // namespace plover51
