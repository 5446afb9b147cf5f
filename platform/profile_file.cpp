/*
 * Reads sectioned key=value text into a flat list of entries and writes such text. A section takes
 * entries only right after its first header, so its entries lie in one run, described by a start
 * and a count. Two maps from folded names to positions serve the lookups, so letter case does not
 * matter there, while the stored keys keep their spelling. Of repeated sections or keys the first
 * one counts.
 */
#include "platform/profile_file.h"

#include "platform/textfile.h"

#include <cctype>

namespace platform {

namespace {

std::string_view trim(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string lower(std::string_view text)
{
    std::string folded(text);
    for (char &c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

std::string_view unquote(std::string_view value)
{
    // A lone quote character is its own front and back; the size test keeps it as it is. Only one
    // pair is taken off.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The index key of an entry: its section's number, then its folded name.
std::string entryKey(std::size_t section, std::string_view key) { return std::to_string(section) + '=' + lower(key); }

}  // namespace

ProfileFile ProfileFile::parse(std::string_view text)
{
    ProfileFile file;
    // The section being read: nothing before the first, and nothing under a
    // repeated name, whose entries no lookup reaches.
    constexpr std::size_t None = static_cast<std::size_t>(-1);
    std::size_t current = None;
    LineReader lines(text);
    while (const std::optional<std::string_view> raw = lines.next()) {
        const std::string_view line = trim(*raw);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            // Without a ']' the rest of the line is the name, so "[Files" opens Files; text after
            // a ']' is ignored.
            const std::string_view name =
                trim(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
            current = None;
            // The map gets the number the section is about to have, so the push_back has to
            // follow. For a repeated name nothing is inserted and current stays None, which skips
            // its lines.
            if (file.bySection_.try_emplace(lower(name), file.sections_.size()).second) {
                current = file.sections_.size();
                file.sections_.push_back(Section{file.entries_.size(), 0});
            }
            continue;
        }
        if (current == None)
            continue;
        // A line without '=' is a key with an empty value: substr(0, npos) takes the whole line.
        const std::size_t equals = line.find('=');
        const std::string_view key = trim(line.substr(0, equals));
        if (key.empty())
            continue;
        // As with sections, the position is recorded before the entry is appended; a repeated key
        // stops here and leaves the first value in place.
        if (!file.byEntry_.try_emplace(entryKey(current, key), file.entries_.size()).second)
            continue;
        // Trimmed before the quotes come off, so blanks inside them survive.
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : unquote(trim(line.substr(equals + 1)));
        file.entries_.push_back(Entry{std::string(key), std::string(value)});
        ++file.sections_[current].count;
    }
    return file;
}

const ProfileFile::Section *ProfileFile::find(std::string_view section) const
{
    const auto found = bySection_.find(lower(section));
    return found == bySection_.end() ? nullptr : &sections_[found->second];
}

bool ProfileFile::hasSection(std::string_view section) const { return find(section) != nullptr; }

// In file order. A missing section and one without entries both give an empty list; hasSection
// tells them apart.
std::vector<std::pair<std::string, std::string>> ProfileFile::entries(std::string_view section) const
{
    std::vector<std::pair<std::string, std::string>> found;
    if (const Section *s = find(section)) {
        found.reserve(s->count);
        for (std::size_t i = s->first; i < s->first + s->count; ++i)
            found.emplace_back(entries_[i].key, entries_[i].value);
    }
    return found;
}

std::vector<std::string> ProfileFile::keys(std::string_view section) const
{
    std::vector<std::string> names;
    for (auto &entry : entries(section))
        names.push_back(std::move(entry.first));
    return names;
}

std::optional<std::string> ProfileFile::value(std::string_view section, std::string_view key) const
{
    const auto s = bySection_.find(lower(section));
    if (s == bySection_.end())
        return std::nullopt;
    // The section's number in the key keeps equal names apart: Path in the first two sections is
    // "0=path" and "1=path".
    const auto found = byEntry_.find(entryKey(s->second, key));
    if (found == byEntry_.end())
        return std::nullopt;
    return entries_[found->second].value;
}

void ProfileFileWriter::section(std::string_view name, const std::vector<std::pair<std::string, std::string>> &entries)
{
    text_ += '[';
    text_ += name;
    text_ += "]\r\n";
    for (const auto &[key, raw] : entries) {
        std::string value = raw;
        // A line break would end the entry and make the rest a line of its own. This comes before
        // the test of the edges, since a break there becomes a blank that needs quotes.
        for (char &c : value)
            if (c == '\r' || c == '\n')
                c = ' ';
        const auto edge = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\''; };
        // parse trims blanks and takes off one pair of quotes, so such a value gets a pair to
        // lose: "a" with its quotes goes out as ""a"" and is read back as "a".
        if (!value.empty() && (edge(value.front()) || edge(value.back())))
            value = '"' + value + '"';
        text_ += key;
        text_ += '=';
        text_ += value;
        text_ += "\r\n";
    }
}

}  // namespace platform
