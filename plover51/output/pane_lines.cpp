/*
 * Turns one line of pane text into the place it names, or into nothing. Build lines go through the
 * toolchain's quoted-error parser, and only the line number is checked here. Find results are
 * taken apart by position, and a relative name is put under the search folder.
 */
#include "plover51/output/pane_lines.h"

#include "toolchain/common/error_list.h"

#include <climits>

namespace plover51 {

namespace {

// The decimal number at the start of text, capped at INT_MAX; 0 without
// digits.
int leadingNumber(std::string_view text)
{
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        // Stopping before the next digit is multiplied in keeps a long run of digits from
        // overflowing value.
        if (value > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(value);
}

}  // namespace

std::optional<BuildPaneEntry> ParseBuildPaneLine(std::string_view line)
{
    std::optional<toolchain::ErrorEntry> error = toolchain::parseQuotedErrorLine(line);
    if (!error || error->line <= 0)
        return std::nullopt;
    return BuildPaneEntry{std::move(error->file), error->line, std::move(error->message)};
}

std::optional<FindPaneEntry> ParseFindPaneLine(std::string_view line, std::string_view folder)
{
    // The first "(" whose ")" is followed by ":"; a file name may hold
    // parentheses of its own.
    for (std::size_t open = line.find('('); open != std::string_view::npos; open = line.find('(', open + 1)) {
        const std::size_t close = line.find(')', open + 1);
        // Without a ")" after this "(" no later "(" can have one either.
        if (close == std::string_view::npos)
            return std::nullopt;
        // In "a(1).c (7): x" the first ")" is followed by ".", so the search moves on to "(7):"
        // and the name becomes "a(1).c".
        if (close + 1 >= line.size() || line[close + 1] != ':')
            continue;
        const std::size_t nameEnd = open > 0 && line[open - 1] == ' ' ? open - 1 : open;
        const std::string_view name = line.substr(0, nameEnd);
        FindPaneEntry entry;
        if (name.empty() || name.front() != '/') {
            entry.file = std::string(folder);
            if (!entry.file.empty() && entry.file.back() != '/')
                entry.file += '/';
        }
        entry.file += name;
        entry.line = leadingNumber(line.substr(open + 1, close - open - 1));
        return entry;
    }
    return std::nullopt;
}

}  // namespace plover51
