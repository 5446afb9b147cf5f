/*
 * Maps lines of the expanded source back to the file and line they came from. fromText turns the
 * text into a list of file entries and line pairs in their written order, which matters because a
 * pair belongs to the file entry before it. LookupLine walks that list with a cursor kept between
 * calls, so lookups change the object and rising line numbers are cheapest.
 */
#include "line_info.h"

#include "toolchain/omf51/omf51.h"

#include "platform/textfile.h"

#include <charconv>

namespace tovan51v2 {

namespace {

// A field that is a complete decimal number.
std::optional<int> decimal(std::string_view field)
{
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // from_chars stops at the first character that does not fit, so "12x" is refused by the end
    // test. It accepts a minus sign, hence the separate test for one.
    if (error != std::errc() || end != field.data() + field.size() || field.empty() || field.front() == '-')
        return std::nullopt;
    return value;
}

// Cuts the next field off the front of line, so repeated calls yield successive fields, and empty
// ones once the line is used up.
std::string_view nextField(std::string_view &line)
{
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(start);
    const std::size_t end = line.find_first_of(" \t");
    const std::string_view field = line.substr(0, end);
    line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    return field;
}

}  // namespace

std::optional<LineInfo> LineInfo::load(const std::string &path)
{
    const platform::FileRead file = platform::readWholeFile(path, platform::kMaxTextFileBytes);
    if (!file.ok())
        return std::nullopt;
    return fromText(file.bytes);
}

LineInfo LineInfo::fromText(std::string_view text)
{
    LineInfo info;
    platform::LineReader reader(text);
    while (const auto line = reader.next()) {
        Entry e;
        if (!line->empty() && line->front() == '"') {
            // The name runs from after the '#' to the next double quote.
            const std::size_t hash = line->find('#');
            if (hash == std::string_view::npos)
                continue;
            const std::string_view rest = line->substr(hash + 1);
            e.isFile = true;
            e.file = std::string(rest.substr(0, rest.find('"')));
        } else {
            std::string_view fields = *line;
            const auto expanded = decimal(nextField(fields));
            const auto source = decimal(nextField(fields));
            // A line without two numbers is skipped, and further fields are ignored.
            if (!expanded || !source)
                continue;
            e.expanded = *expanded;
            e.source = *source;
            if (e.expanded > info.lastExpanded_)
                info.lastExpanded_ = e.expanded;
        }
        info.entries_.push_back(std::move(e));
    }
    return info;
}

std::optional<SourcePosition> LineInfo::LookupLine(int n)
{
    // Asking for the last hit again (two statements on one line) answers
    // from memory rather than running past it.
    if (lastHit_ && n == *lastHit_)
        return lastResult_;
    // After a miss lastHit_ is empty, so the next search also starts over. current_ is cleared
    // along with the cursor, since the file entries are passed again.
    if (!lastHit_ || n < *lastHit_) {
        next_ = 0;
        current_.clear();
    }
    while (next_ < entries_.size()) {
        const Entry &e = entries_[next_++];
        if (e.isFile) {
            current_ = e.file;
            if (n == 0)
                return SourcePosition{current_, 0};
        } else if (e.expanded == n) {
            lastHit_ = n;
            lastResult_ = {current_, e.source};
            return lastResult_;
        }
    }
    lastHit_.reset();
    return std::nullopt;
}

std::vector<std::string> LineInfo::fileNames() const
{
    std::vector<std::string> names;
    for (const Entry &e : entries_) {
        if (!e.isFile)
            continue;
        bool seen = false;
        for (const std::string &name : names)
            seen = seen || omf51::sameName(name, e.file);
        // Of names that differ only in case, the first spelling stays.
        if (!seen)
            names.push_back(e.file);
    }
    return names;
}

}  // namespace tovan51v2
