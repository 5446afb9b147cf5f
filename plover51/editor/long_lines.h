#pragma once
// Very long lines in a file opened in the editor. The editor control lays
// out a whole line to show any of it, at a cost that grows with its length:
// a file of one line of megabytes (a wrong file opened by mistake) would
// hold the window for minutes. Such a file is shown with each line cut
// after MaxShownLineLength characters, read-only, and saved as it was read.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace plover51 {

// Far past any source line, and short enough to lay out at once.
inline constexpr std::size_t MaxShownLineLength = 4000;

struct CutLines {
    std::string text;          // every line cut after the bound, line ends kept
    std::size_t longest = 0;   // the longest line's length, without its end
};

// The text with lines longer than maxLength cut after maxLength characters;
// nothing when no line is longer. Line ends are CR LF, LF or a lone CR.
std::optional<CutLines> CutLongLines(std::string_view text, std::size_t maxLength = MaxShownLineLength);

}  // namespace plover51
