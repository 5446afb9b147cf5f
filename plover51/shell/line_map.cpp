#include "plover51/shell/line_map.h"

#include "platform/paths.h"
#include "platform/textfile.h"
#include "plover51/shell/path_helpers.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

namespace plover51 {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The file a '#' line names: the text after '#', or after '#"' without the
// last character (the closing quote); too short a line names none.
std::string fileOfLine(std::string_view line)
{
    if (line.size() < 2)
        return {};
    if (line[1] != '"')
        return std::string(line.substr(1));
    if (line.size() < 4)
        return {};
    return std::string(line.substr(2, line.size() - 3));
}

std::optional<LineMapEntry> addressLine(std::string_view line)
{
    std::size_t pos = 0;
    auto skip = [&] {
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
    };
    skip();
    std::uint64_t address = 0;
    const std::size_t hexStart = pos;
    while (pos < line.size() && hexDigit(line[pos]) >= 0 && address <= 0xFFFFFFFF)
        address = address * 16 + static_cast<std::uint64_t>(hexDigit(line[pos++]));
    if (pos == hexStart || address > 0xFFFFFFFF || pos == line.size() || !isBlank(line[pos]))
        return std::nullopt;
    skip();
    long long number = 0;
    const std::size_t decStart = pos;
    while (pos < line.size() && std::isdigit(static_cast<unsigned char>(line[pos])) && number <= 0x7FFFFFFF)
        number = number * 10 + (line[pos++] - '0');
    if (pos == decStart || number > 0x7FFFFFFF)
        return std::nullopt;
    return LineMapEntry{{}, static_cast<std::uint32_t>(address), static_cast<int>(number)};
}

// A name of the map resolved against the map's folder.
std::string resolve(const std::string &mapPath, const std::string &name)
{
    if (name.empty())
        return {};
    const std::filesystem::path file(platform::toSlashes(name));
    if (file.is_absolute())
        return file.lexically_normal().string();
    return (std::filesystem::path(GetPathDirectory(mapPath)) / file).lexically_normal().string();
}

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::vector<LineMapEntry> readLineMap(std::string_view text)
{
    std::vector<LineMapEntry> entries;
    std::string file;
    platform::LineReader lines(text);
    while (auto line = lines.next()) {
        if (!line->empty() && line->front() == '#') {
            file = fileOfLine(*line);
        } else if (auto entry = addressLine(*line)) {
            entry->file = file;
            entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

bool LookupLineByAddress(const std::string &mapPath, std::uint32_t address, int &line, std::string &sourcePath)
{
    const std::optional<std::string> text = platform::readFile(mapPath);
    if (!text)
        return false;
    for (const LineMapEntry &entry : readLineMap(*text)) {
        if (entry.address == address) {
            line = entry.line;
            sourcePath = resolve(mapPath, entry.file);
            return true;
        }
    }
    return false;
}

bool LookupAddressByLine(const std::string &mapPath, std::uint32_t &address, int line, std::string &sourcePath)
{
    const std::optional<std::string> text = platform::readFile(mapPath);
    if (!text)
        return false;
    const std::string wanted = std::filesystem::path(sourcePath).lexically_normal().string();
    const std::vector<LineMapEntry> entries = readLineMap(*text);
    for (bool exact : {true, false}) {
        for (const LineMapEntry &entry : entries) {
            if (entry.line != line)
                continue;
            const std::string file = resolve(mapPath, entry.file);
            if (exact ? file == wanted : sameIgnoringCase(file, wanted)) {
                address = entry.address;
                sourcePath = file;
                return true;
            }
        }
    }
    return false;
}

}  // namespace plover51
