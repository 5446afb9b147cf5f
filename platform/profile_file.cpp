#include "platform/profile_file.h"

#include "platform/textfile.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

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

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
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
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

ProfileFile ProfileFile::parse(std::string_view text)
{
    ProfileFile file;
    Section *current = nullptr;
    LineReader lines(text);
    while (const std::optional<std::string_view> raw = lines.next()) {
        const std::string_view line = trim(*raw);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            const std::string_view name =
                trim(line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
            file.sections_.push_back(Section{std::string(name), {}});
            current = &file.sections_.back();
            continue;
        }
        if (current == nullptr)
            continue;
        const std::size_t equals = line.find('=');
        const std::string_view key = trim(line.substr(0, equals));
        if (key.empty())
            continue;
        const std::string_view value =
            equals == std::string_view::npos ? std::string_view() : unquote(trim(line.substr(equals + 1)));
        current->entries.push_back(Entry{std::string(key), std::string(value)});
    }
    return file;
}

const ProfileFile::Section *ProfileFile::find(std::string_view section) const
{
    for (const Section &s : sections_)
        if (sameName(s.name, section))
            return &s;
    return nullptr;
}

bool ProfileFile::hasSection(std::string_view section) const { return find(section) != nullptr; }

std::vector<std::pair<std::string, std::string>> ProfileFile::entries(std::string_view section) const
{
    std::vector<std::pair<std::string, std::string>> found;
    const Section *s = find(section);
    if (s == nullptr)
        return found;
    std::unordered_set<std::string> seen;
    for (const Entry &e : s->entries)
        if (seen.insert(lower(e.key)).second)
            found.emplace_back(e.key, e.value);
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
    if (const Section *s = find(section))
        for (const Entry &e : s->entries)
            if (sameName(e.key, key))
                return e.value;
    return std::nullopt;
}

void ProfileFileWriter::section(std::string_view name, const std::vector<std::pair<std::string, std::string>> &entries)
{
    text_ += '[';
    text_ += name;
    text_ += "]\r\n";
    for (const auto &[key, raw] : entries) {
        std::string value = raw;
        for (char &c : value)
            if (c == '\r' || c == '\n')
                c = ' ';
        const auto edge = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\''; };
        if (!value.empty() && (edge(value.front()) || edge(value.back())))
            value = '"' + value + '"';
        text_ += key;
        text_ += '=';
        text_ += value;
        text_ += "\r\n";
    }
}

}  // namespace platform
