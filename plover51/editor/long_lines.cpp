#include "plover51/editor/long_lines.h"

#include <algorithm>
#include <cstring>

namespace plover51 {

std::optional<CutLines> CutLongLines(std::string_view text, std::size_t maxLength)
{
    const char *const begin = text.data();
    const char *const end = begin + text.size();
    auto next = [end](char c, const char *from) {
        const void *found = std::memchr(from, c, static_cast<std::size_t>(end - from));
        return found != nullptr ? static_cast<const char *>(found) : end;
    };
    // The next CR and the next LF, each looked for again only once passed:
    // a file of megabytes in one line is scanned at the speed of memchr.
    const char *cr = next('\r', begin);
    const char *lf = next('\n', begin);
    // Most files have no long line: they are scanned and not copied.
    std::optional<CutLines> cut;
    const char *copied = begin;  // text before this is in cut->text
    for (const char *line = begin; line < end;) {
        if (cr < line)
            cr = next('\r', line);
        if (lf < line)
            lf = next('\n', line);
        const char *const lineEnd = std::min(cr, lf);
        const auto length = static_cast<std::size_t>(lineEnd - line);
        if (length > maxLength) {
            if (!cut)
                cut.emplace();
            cut->text.append(copied, line + maxLength);
            copied = lineEnd;
            cut->longest = std::max(cut->longest, length);
        }
        line = lineEnd;
        if (line < end && *line == '\r')
            ++line;
        if (line < end && *line == '\n')
            ++line;
    }
    if (cut)
        cut->text.append(copied, end);
    return cut;
}

}  // namespace plover51
