/*
 * Takes error file text apart into entries. parseQuotedErrorLines walks the lines and keeps what
 * parseQuotedErrorLine accepts, dropping the rest without a report; firstLine and parseCountLine
 * serve forms that state a count.
 */
#include "toolchain/common/error_list.h"

#include "platform/textfile.h"
#include "toolchain/common/text_scan.h"

#include <charconv>

namespace toolchain {

std::optional<ErrorEntry> parseQuotedErrorLine(std::string_view line)
{
    line = line.substr(0, line.find_first_of("\r\n"));
    if (line.size() < 2 || line.front() != '"')
        return std::nullopt;
    const std::size_t close = line.find('"', 1);
    if (close == std::string_view::npos)
        return std::nullopt;
    ErrorEntry entry;
    entry.file = std::string(line.substr(1, close - 1));
    std::string_view rest = skipBlanks(line.substr(close + 1));
    // With no blank after the number the search gives npos; the clamp keeps the substr below in
    // range and leaves the message empty.
    const std::size_t wordEnd = std::min(rest.find_first_of(" \t"), rest.size());
    if (std::from_chars(rest.data(), rest.data() + wordEnd, entry.line).ec != std::errc() || entry.line < 0)
        return std::nullopt;
    entry.message = std::string(skipBlanks(rest.substr(wordEnd)));
    return entry;
}

std::vector<ErrorEntry> parseQuotedErrorLines(std::string_view text)
{
    std::vector<ErrorEntry> entries;
    platform::LineReader reader(text);
    while (const auto line = reader.next())
        if (auto entry = parseQuotedErrorLine(*line))
            entries.push_back(std::move(*entry));
    return entries;
}

std::string_view firstLine(std::string_view text) { return text.substr(0, text.find_first_of("\r\n")); }

std::optional<int> parseCountLine(std::string_view line, std::string_view before, std::string_view after)
{
    // The length test stops the two ends from sharing characters: with ab and bc, the line abc
    // passes both other tests, but 3 - 2 - 2 would wrap around below.
    if (!line.starts_with(before) || !line.ends_with(after) || line.size() < before.size() + after.size())
        return std::nullopt;
    const std::string_view number = line.substr(before.size(), line.size() - before.size() - after.size());
    int count = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), count);
    // Here the digits must fill the whole gap, so 3x is refused.
    if (number.empty() || error != std::errc() || end != number.data() + number.size() || count < 0)
        return std::nullopt;
    return count;
}

}  // namespace toolchain
