/*
 * Reads an address-to-line map into a flat vector and searches it. parseLineMap carries the
 * current file name from each file line to the entries after it; the two finders then scan from
 * the front, so map order decides between duplicates.
 */
#include "toolchain/common/line_map.h"

#include "platform/textfile.h"
#include "toolchain/common/text_scan.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace toolchain {

namespace {

// The name a file line gives: after the '#', and when that begins with a
// double quote, between it and the line's last character.
std::string fileNamed(std::string_view line)
{
    if (line.size() < 2)
        return {};
    std::string_view name = line.substr(1);
    if (name.front() != '"')
        return std::string(name);
    // The shortest quoted form with a name is #"a", four characters; #"" is cut off here and gives
    // an empty name.
    if (line.size() < 4)
        return {};
    return std::string(name.substr(1, name.size() - 2));
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // The four-iterator form also compares lengths. The unsigned char parameters matter because
    // tolower is undefined for negative values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

std::vector<LineMapEntry> parseLineMap(std::string_view text)
{
    std::vector<LineMapEntry> map;
    std::string file;
    platform::LineReader reader(text);
    while (const auto line = reader.next()) {
        if (!line->empty() && line->front() == '#') {
            file = fileNamed(*line);
            continue;
        }
        LineMapEntry entry;
        std::string_view rest = skipBlanks(*line);
        // Base 16 takes no 0x prefix: 001A gives 26, but 0x1A stops after the 0 and the x then
        // fails the digit test below.
        const auto address = std::from_chars(rest.data(), rest.data() + rest.size(), entry.address, 16);
        if (address.ec != std::errc())
            continue;
        rest = skipBlanks(rest.substr(static_cast<std::size_t>(address.ptr - rest.data())));
        // Requiring a digit first shuts out a minus sign, which from_chars would accept.
        if (rest.empty() || rest.front() < '0' || rest.front() > '9' ||
            std::from_chars(rest.data(), rest.data() + rest.size(), entry.line).ec != std::errc())
            continue;
        entry.file = file;
        map.push_back(std::move(entry));
    }
    return map;
}

const LineMapEntry *findLineByAddress(const std::vector<LineMapEntry> &map, std::uint32_t address)
{
    const auto found =
        std::find_if(map.begin(), map.end(), [&](const LineMapEntry &entry) { return entry.address == address; });
    // The pointer refers into the caller's vector and lasts only until that vector is changed or
    // destroyed. An address between two entries finds nothing.
    return found == map.end() ? nullptr : &*found;
}

const LineMapEntry *findAddressByLine(const std::vector<LineMapEntry> &map, std::string_view file, int line)
{
    const auto found = std::find_if(map.begin(), map.end(), [&](const LineMapEntry &entry) {
        return entry.line == line && equalsIgnoringCase(entry.file, file);
    });
    return found == map.end() ? nullptr : &*found;
}

}  // namespace toolchain
