/*
 * Finds the file name and line number in a line of output. ParseSourceReference drops a leading
 * message kind, then tries each " (" in turn until digits and "):" follow it; the text before that
 * place is the path.
 */
#include "petrel/shell/source_reference.h"

#include "petrel/shell/shell_helpers.h"

#include <cctype>

namespace petrel {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The casts matter because tolower is undefined for negative char values other than EOF.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view skipBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<SourceReference> ParseSourceReference(std::string_view line)
{
    std::string_view text = skipBlanks(line);
    // A message names its kind before the first colon; a hit starts with
    // the file name.
    const std::size_t colon = text.find(':');
    if (colon != std::string_view::npos) {
        const std::string_view kind = text.substr(0, colon);
        // Only these two words are removed, so a colon that belongs to a hit, as in "a.c (3): x",
        // leaves the text whole.
        if (equalsIgnoringCase(kind, "error") || equalsIgnoringCase(kind, "warning"))
            text.remove_prefix(colon + 1);
    }
    text = skipBlanks(text);

    for (std::size_t open = text.find(" ("); open != std::string_view::npos; open = text.find(" (", open + 1)) {
        std::size_t end = open + 2;
        while (end < text.size() && isDigit(text[end]))
            ++end;
        if (end == open + 2 || text.substr(end, 2) != "):")
            continue;
        const long long number = TakeDecimalField(text.substr(open + 2, end - open - 2), 0);
        if (number < 1)
            return std::nullopt;
        return SourceReference{std::string(text.substr(0, open)), ClampToInt(number)};
    }
    return std::nullopt;
}

}  // namespace petrel
