/*
 * Builds the error report of an assembly, writes it and reads it back. AsmErrorText lists the
 * errors by line of the expanded source; RemapAsmErrorText parses that text again and translates
 * each position through the line information. The layout of quotes, blanks and number is thus
 * shared by the two and must change in both together. WriteAsmErrorFile runs them in that order
 * and adds the errors that belong to no line. ParseAsmErrorFile relies on the wording of the count
 * line.
 */
#include "error_file.h"

#include "file_names.h"

#include "platform/output_file.h"
#include "platform/textfile.h"

#include <charconv>
#include <cstdio>

namespace tovan51v2 {

namespace {

constexpr std::size_t NameColumn = 48;

// The singular is for 1 alone, so 0 gives "0 errors found". The blank line counts as part of the
// header, which is why the remapping keeps two lines.
std::string header(int errorCount)
{
    return std::to_string(errorCount) + (errorCount == 1 ? " error found\n\n" : " errors found\n\n");
}

// The pattern must take exactly one int; a result beyond 31 characters is cut.
std::string format(const char *pattern, int number)
{
    char text[32];
    std::snprintf(text, sizeof text, pattern, number);
    return text;
}

}  // namespace

std::string AsmErrorText(const LineList &lines, const std::string &argument, int errorCount)
{
    std::string text = header(errorCount);
    for (const LineRecord &r : lines) {
        const bool listed = (r.kind >= 1 && r.kind <= 3) || (r.kind >= KIND_DATA && r.kind <= KIND_DBIT) ||
            r.kind == KIND_SYNTAX || r.isRelocation();
        // This line does not begin with a quote, so the remapping drops it from the final file, as
        // it does the total below.
        if (!listed)
            text += "line :\t" + std::to_string(r.line + 1) + "  ***** Error   Internal Error\n";
        else if (r.errorMask != 0)
            text += "\"" + argument + "\"  " + format("%10d", r.line + 1) + "    " + errorMessages(r.errorMask) + "\n";
    }
    text += "\n\n total oplines :\t" + std::to_string(lines.size()) + "\n";
    return text;
}

std::string FinalErrorLine(const std::string &file, int line, const std::string &message)
{
    std::string text = "\"" + file + "\" ";
    // Pads so that the numbers line up for names of up to 47 characters: an 8 character name gets
    // 40 more blanks. A longer name is followed by the one blank alone.
    if (file.size() <= NameColumn - 1)
        text.append(NameColumn - file.size(), ' ');
    return text + format("%8d", line) + " " + message;
}

std::string RemapAsmErrorText(const std::string &firstForm, LineInfo *lineInfo)
{
    std::string out;
    platform::LineReader reader(firstForm);
    for (int n = 0; const auto line = reader.next(); ++n) {
        if (n < 2) {
            out.append(*line).append("\n");
            continue;
        }
        // "name", blanks, the line number, one character, the message.
        if (line->empty() || line->front() != '"')
            continue;
        const std::size_t close = line->find('"', 1);
        if (close == std::string_view::npos)
            continue;
        std::string file(line->substr(1, close - 1));
        std::string_view rest = line->substr(close + 1);
        const std::size_t start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos)
            continue;
        rest.remove_prefix(start);
        // Without a further blank, find gives npos and the number runs to the end of the line.
        const std::size_t end = std::min(rest.find(' '), rest.size());
        int number = 0;
        const auto [ptr, error] = std::from_chars(rest.data(), rest.data() + end, number);
        // The whole field must be an unsigned number; lines that differ are dropped.
        if (error != std::errc() || ptr != rest.data() + end || rest.front() == '-')
            continue;
        // Skips one of the four blanks after the number. FinalErrorLine puts one back, so the
        // message keeps its distance.
        const std::string message(rest.substr(std::min(end + 1, rest.size())));
        if (lineInfo) {
            // A line without an entry falls back to entry 0, and if that is missing too, the
            // expanded source's name and number stay.
            auto position = lineInfo->LookupLine(number);
            if (!position)
                position = lineInfo->LookupLine(0);
            if (position) {
                file = position->file;
                number = position->line;
            }
        }
        out += FinalErrorLine(file, number, message) + "\n";
    }
    return out;
}

std::string WriteAsmErrorFile(const LineList &lines, const std::string &argument, int errorCount,
                              const std::vector<std::string> &runErrors)
{
    // Nothing is written in this case, and the empty result reads the same as a successful write.
    if (lines.empty() && runErrors.empty())
        return {};
    std::optional<LineInfo> lineInfo = LineInfo::load(withExtension(argument, file_kinds::kLineInfo));
    LineInfo *info = lineInfo ? &*lineInfo : nullptr;
    std::string text = RemapAsmErrorText(AsmErrorText(lines, argument, errorCount), info);
    std::string file = argument;
    if (info)
        if (const auto first = info->LookupLine(0))
            file = first->file;
    // The three blanks match those that lead the messages of ordinary error lines.
    for (const std::string &runError : runErrors)
        text += FinalErrorLine(file, 0, "   " + runError) + "\n";
    return platform::writeOutputFile(withExtension(argument, file_kinds::kError), text,
                                     platform::OutputFile::LineEnds::CrLf);
}

std::optional<toolchain::ErrorList> ParseAsmErrorFile(std::string_view text)
{
    const std::string_view header = toolchain::firstLine(text);
    // Both wordings of the count line are tried, since "1 error found" and "2 errors found"
    // differ.
    std::optional<int> count = toolchain::parseCountLine(header, "", " error found");
    if (!count)
        count = toolchain::parseCountLine(header, "", " errors found");
    if (!count)
        return std::nullopt;
    return toolchain::ErrorList{count, toolchain::parseQuotedErrorLines(text.substr(header.size()))};
}

}  // namespace tovan51v2
