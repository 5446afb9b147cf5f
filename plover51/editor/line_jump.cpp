#include "plover51/editor/line_jump.h"

#include <charconv>

namespace plover51 {

std::optional<int> ParseJumpLine(std::string_view text)
{
    // Leading blanks are passed over, as a number is read from a text.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    int line = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), line);
    if (error != std::errc() || end == text.data() || line <= 0)
        return std::nullopt;
    return line;
}

}  // namespace plover51
