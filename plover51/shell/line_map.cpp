/*
 * Translates between addresses and source lines by means of a line map file. Each call reads and
 * parses the map again, so a rewritten map takes effect at the next lookup. File names in the map
 * are resolved against its folder before they are compared or returned. A failed lookup returns
 * false and leaves its reference arguments unchanged.
 */
#include "plover51/shell/line_map.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "plover51/shell/path_helpers.h"
#include "toolchain/common/line_map.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

namespace plover51 {

namespace {

// A name of the map resolved against the map's folder.
std::string resolve(const std::string &mapPath, const std::string &name)
{
    if (name.empty())
        return {};
    return JoinPath(GetPathDirectory(mapPath), platform::toSlashes(name));
}

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    // Given both ends, std::equal also compares lengths, so a mere prefix does not match. The
    // casts keep negative char values away from tolower, where they are undefined.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

bool LookupLineByAddress(const std::string &mapPath, std::uint32_t address, int &line, std::string &sourcePath)
{
    const platform::FileRead map = platform::readWholeFile(mapPath, platform::kMaxTextFileBytes);
    if (!map.ok())
        return false;
    const std::vector<toolchain::LineMapEntry> entries = toolchain::parseLineMap(map.bytes);
    const toolchain::LineMapEntry *entry = toolchain::findLineByAddress(entries, address);
    if (!entry)
        return false;
    line = entry->line;
    sourcePath = resolve(mapPath, entry->file);
    return true;
}

bool MapHasLineInformation(const std::string &mapPath)
{
    const platform::FileRead map = platform::readWholeFile(mapPath, platform::kMaxTextFileBytes);
    return map.ok() && !toolchain::parseLineMap(map.bytes).empty();
}

bool LookupAddressByLine(const std::string &mapPath, std::uint32_t &address, int line, std::string &sourcePath)
{
    const platform::FileRead map = platform::readWholeFile(mapPath, platform::kMaxTextFileBytes);
    if (!map.ok())
        return false;
    // Normalized by text alone, without the disk: "src/../main.c" becomes "main.c".
    const std::string wanted = std::filesystem::path(sourcePath).lexically_normal().string();
    const std::vector<toolchain::LineMapEntry> entries = toolchain::parseLineMap(map.bytes);
    // The whole map is tried for the exact path before case is ignored, so an entry for "Main.c"
    // cannot win over a later one for "main.c". Within a pass the first match wins.
    for (bool exact : {true, false}) {
        for (const toolchain::LineMapEntry &entry : entries) {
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
