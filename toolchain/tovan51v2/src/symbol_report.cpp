/*
 * Formats the symbols, externals and publics of an assembly as text tables and adds them to the
 * listing. SymbolReportText builds the text in memory without touching a file. AppendSymbolReport
 * reads the listing back, joins the two and writes the result, so the listing must already be on
 * disk, and a second call would add a second report.
 */
#include "symbol_report.h"

#include "file_names.h"

#include "platform/files.h"
#include "platform/output_file.h"
#include "platform/textfile.h"

#include <cstdio>

namespace tovan51v2 {

namespace {

// The pattern must take exactly two ints. With the one used below the numbers fit well within 64
// bytes, and the words are added outside the buffer, so their length does not matter.
std::string printed(const char *pattern, int value, int decimal, const std::string &words)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value, decimal);
    return text + words;
}

std::string padded(const std::string &name)
{
    return name.size() >= 20 ? name : name + std::string(20 - name.size(), ' ');
}

std::string segmentName(const SegmentTable &segments, int segment)
{
    if (segment == 0)
        return "absolute";
    // An index outside the table gives an empty name, since byIndex itself does not check.
    return segments.validIndex(segment) ? segments.byIndex(segment).name : std::string();
}

const char *const heading = "name                    hex      dec          type";

}  // namespace

// Each set bit adds its word, padded to 14 characters so that single types line up: 0x0A gives
// number and data.
std::string TypeWords(int type)
{
    static const char *const words[8] = {"         void ", "       number ", "          set ", "         data ",
                                         "indirect data ", "external data ", "         code ", "          bit "};
    std::string text;
    for (int bit = 0; bit < 8; ++bit)
        if (type & (1 << bit))
            text += words[bit];
    if (type & VT_BITSEL)
        text += words[7];
    return text;
}

std::string SymbolReportText(const Assembly &assembly)
{
    std::string text = "\n\n*** Symbols ***\n";
    text += std::string(heading) + "     segment\n" + std::string(62, '-') + "\n";
    for (const SymbolRecord &s : assembly.symbols.records())
        text += padded(s.name) + printed(" 0x%04X %8d ", s.value, s.value, TypeWords(s.type)) + "    " +
            segmentName(assembly.segments, s.segment) + "\n";
    const auto table = [&](const char *title, const SymbolTable &symbols) {
        text += std::string("\n\n*** ") + title + " ***\n" + heading + "\n" + std::string(50, '-') + "\n";
        for (const SymbolRecord &s : symbols.records())
            text += padded(s.name) + printed(" 0x%04X %8d ", s.value, s.value, TypeWords(s.type)) + "\n";
    };
    table("Externals (Imports)", assembly.externals);
    table("Publics (Exports)", assembly.publics);
    return text;
}

std::string AppendSymbolReport(const Assembly &assembly, const std::string &source)
{
    // The listing with the report is written anew whole, so that a report
    // cut short never ends a listing.
    const std::string path = withExtension(source, file_kinds::kListing);
    const platform::FileRead listing = platform::readWholeFile(path, platform::kMaxTextFileBytes);
    // When the listing cannot be read, nothing is written.
    if (!listing.ok())
        return {};
    // Only the report goes through withCrLf; the listing's bytes are put back as they were read.
    return platform::writeOutputFile(path, listing.bytes + platform::withCrLf(SymbolReportText(assembly)));
}

}  // namespace tovan51v2
