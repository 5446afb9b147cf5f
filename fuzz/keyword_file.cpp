// Keyword files (.kwd) as the main IDE's editor reads them: the profile
// file under them and the keyword table on top, with either case rule.
// Every keyword of the table finds a colour the table holds, in any case
// where case does not matter, and the profile's own lookups agree with
// what it lists.

#include "platform/profile_file.h"
#include "plover51/editor/keyword_table.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kTitle = "fuzz";  // the file's name: "fuzz.kwd"

std::string swapCase(std::string_view word)
{
    std::string swapped(word);
    for (char &c : swapped)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return swapped;
}

void checkProfile(const platform::ProfileFile &file, std::string_view section)
{
    const auto entries = file.entries(section);
    if (!entries.empty() && !file.hasSection(section))
        std::abort();
    for (const auto &[key, value] : entries) {
        const std::optional<std::string> found = file.value(swapCase(section), swapCase(key));
        if (!found || *found != value)
            std::abort();
    }
}

void checkTable(const platform::ProfileFile &file, std::string_view text, bool caseSensitive)
{
    const plover51::Rgb keywordColour{1, 2, 3};
    const plover51::KeywordTable table = plover51::KeywordTable::parse(text, kTitle, keywordColour, caseSensitive);
    if (table.colours().empty() || table.colours().front() != keywordColour ||
        table.colours().size() > plover51::KeywordTable::MaxColours || table.size() > plover51::MaxKeywords)
        std::abort();
    if (!table.loaded()) {
        if (table.size() != 0)
            std::abort();
        return;
    }
    const std::string_view section = file.hasSection("Keywords") ? "Keywords" : kTitle;
    std::size_t listed = 0;
    for (const auto &entry : file.entries(section)) {
        const std::string &name = entry.first;
        const std::optional<std::size_t> colour = table.find(name);
        if (colour && *colour >= table.colours().size())
            std::abort();
        // The first keyword always fits the table.
        if (listed++ == 0 && name.size() <= plover51::MaxKeywordLength && !colour)
            std::abort();
        if (!caseSensitive && table.find(swapCase(name)) != colour)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const platform::ProfileFile file = platform::ProfileFile::parse(text);
    for (std::string_view section : {std::string_view("Keywords"), kTitle, std::string_view("Colors")})
        checkProfile(file, section);
    checkTable(file, text, false);
    checkTable(file, text, true);
    return 0;
}
