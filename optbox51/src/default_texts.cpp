/*
 * Composes the option strings used when there is no text yet, one line per key with its type and
 * value. The memory map comes from DefaultMemoryMap, the same array that supplies the struct
 * defaults, so the two agree.
 */
#include "default_texts.h"

#include "optbox51/options/options.h"
#include "platform/install_folder.h"

#include <cstdio>

namespace optbox51 {

std::string defaultIncludeFolder() { return platform::installSubfolder(platform::IncludeFolderName) + "/"; }

namespace {

// "Code                 hex  0x100": the key in 21 columns, the value
// right-aligned in 6, at least two digits.
std::string mapLine(const char *key, int value)
{
    char digits[16], line[64];
    // 0 becomes "0x00" and 0x7000 becomes "0x7000"; even eight hex digits fit the buffer.
    std::snprintf(digits, sizeof digits, "0x%02X", static_cast<unsigned>(value));
    std::snprintf(line, sizeof line, "%-21shex %6s\n", key, digits);
    return line;
}

}  // namespace

std::string defaultAsmText(std::string_view includeFolder)
{
    std::string text = "Processor            int     51\n"
                       "GenerateListFile     int      0\n"
                       "GenerateSymbolList   int      0\n"
                       "GenerateDebugInfo    int      0\n";
    // Paired with DefaultMemoryMap by index, so the order and number of keys must match it.
    const char *const mapKeys[] = {"Code", "Xdata", "Data", "Idata", "Bit"};
    for (std::size_t i = 0; i < DefaultMemoryMap.size(); ++i)
        text += mapLine(mapKeys[i], DefaultMemoryMap[i]);
    text += "Entry                hex      0\n"
            "AsmIncludeDirectory  str \"";
    text += includeFolder;
    text += "\"\n";
    return text;
}

std::string defaultCText(std::string_view includeFolder)
{
    // UseXDATA and StackBase are left out; readCOptions() then keeps its defaults, 1 and 0x4000.
    std::string text = "Processor            int     51\n"
                       "GenerateSrcFile      int      1\n"
                       "CIncludeDirectory    str \"";
    text += includeFolder;
    text += "\"\n";
    return text;
}

}  // namespace optbox51
