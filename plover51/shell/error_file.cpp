/*
 * Rewrites an assembler error list line by line, remembering the last file and line so that
 * follow-up messages can repeat them. ConvertErrorFile wraps the conversion with reading the input
 * and writing the result.
 */
#include "plover51/shell/error_file.h"

#include "platform/output_file.h"
#include "platform/textfile.h"

namespace plover51 {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view skipBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

}  // namespace

std::optional<std::string> convertAbsoluteErrorText(std::string_view text)
{
    platform::LineReader lines(text);
    // A text of just the two header lines passes this test and gives an empty result, not nullopt.
    if (!lines.next() || !lines.next())
        return std::nullopt;
    std::string out;
    std::string lastFile, lastLine;
    bool haveLast = false;
    while (auto line = lines.next()) {
        if (line->empty())
            continue;
        const std::size_t tab = line->find('\t');
        std::string_view message;
        if (tab == std::string_view::npos) {
            message = skipBlanks(*line);
        } else {
            lastFile = std::string(line->substr(0, tab));
            std::string_view rest = skipBlanks(line->substr(tab + 1));
            // The line number ends at the next blank or tab and is kept as text, without a check
            // that it is numeric.
            std::size_t end = 0;
            while (end < rest.size() && !isBlank(rest[end]))
                ++end;
            lastLine = std::string(rest.substr(0, end));
            rest.remove_prefix(end);
            if (!rest.empty())
                rest.remove_prefix(1);
            message = skipBlanks(rest);
            haveLast = true;
        }
        // For example, a.asm TAB 12 TAB bad operand becomes "a.asm" TAB 12 TAB bad operand. A
        // following line without a tab gets "a.asm" and 12 again; before any located error it gets
        // "" and 0.
        out += '"';
        out += haveLast ? lastFile : std::string();
        out += "\"\t";
        out += haveLast ? lastLine : std::string("0");
        out += '\t';
        out += message;
        out += '\n';
    }
    return out;
}

std::optional<std::string> ConvertErrorFile(const std::string &path)
{
    const platform::FileRead file = platform::readWholeFile(path, platform::kMaxTextFileBytes);
    if (!file.ok())
        return std::nullopt;
    std::optional<std::string> converted = convertAbsoluteErrorText(file.bytes);
    if (!converted)
        return std::nullopt;
    const std::string name(ConvertedErrorFileName);
    // An empty return from writeOutputFile is the success case.
    if (!platform::writeOutputFile(name, *converted, platform::OutputFile::LineEnds::CrLf).empty())
        return std::nullopt;
    return name;
}

}  // namespace plover51
