/*
 * Collects the expanded source and its line pairs in two buffers, writes them out in pieces, and
 * writes error lines straight to their own file. A run calls open(), then the writing methods,
 * then close(), which flushes the rest and keeps either all three files or none. The output line
 * counter ties the two buffers together: whatever adds a newline to the expanded text must advance
 * it. The free functions write and read back the error file, so their formats must agree.
 */
#include "output_files.h"

#include "toolchain/common/file_kinds.h"

#include <charconv>
#include <cstring>

namespace mendle_core {

namespace {

// parseErrorFile() recognises an error file by this exact text.
constexpr std::string_view kBanner = "\"MENDLE V1.02 Macro Preprocessor\"     file: \"";

void appendNumber(std::string &out, int value)
{
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}
}  // namespace

bool OutputFiles::open(std::string_view source)
{
    constexpr auto CrLf = platform::OutputFile::LineEnds::CrLf;
    failures_.clear();
    // After a failed open, close() gathers the failure texts and drops what was started.
    if (!errors_.open(file_kinds::kPreprocessorErrorFile, CrLf) ||
        !expanded_.open(file_kinds::kPreprocessorExpandedSource, CrLf) ||
        !lineInfo_.open(file_kinds::kPreprocessorLineInfo, CrLf))
        return close();
    std::string banner(kBanner);
    banner.append(source);
    banner.append("\"\n\n");
    errors_.write(banner);
    outputLine_ = 1;
    // A piece and a token's text at most before each flush: room made once,
    // not by doubling through ever larger copies.
    expandedText_.reserve(2 * kPiece);
    lineInfoText_.reserve(2 * kPiece);
    return true;
}

void OutputFiles::write(std::string_view text, int sourceLine)
{
    expandedText_.append(text);
    std::size_t nl = text.find('\n');
    if (nl != std::string_view::npos) {
        // Each pair is "<output line>     <source line>": the source half
        // is the same for every newline of the text.
        char pair[48];
        for (; nl != std::string_view::npos; nl = text.find('\n', nl + 1)) {
            char *end = std::to_chars(pair, pair + 16, outputLine_++).ptr;
            std::memcpy(end, "     ", 5);
            end = std::to_chars(end + 5, pair + sizeof pair - 1, sourceLine).ptr;
            *end++ = '\n';
            lineInfoText_.append(pair, end);
        }
    }
    flush(false);
}

void OutputFiles::includeMarker(std::string_view path, bool cForm)
{
    expandedText_.append(cForm ? "/*\"#" : ";\"#");
    expandedText_.append(path);
    expandedText_.append(cForm ? "\"*/\n" : "\"\n");
    ++outputLine_;
}

void OutputFiles::fileLine(std::string_view path)
{
    lineInfoText_.append("\"#");
    lineInfoText_.append(path);
    lineInfoText_.append("\"\n");
}

void OutputFiles::flush(bool always)
{
    if (always || expandedText_.size() >= kPiece) {
        expanded_.write(expandedText_);
        expandedText_.clear();
    }
    if (always || lineInfoText_.size() >= kPiece) {
        lineInfo_.write(lineInfoText_);
        lineInfoText_.clear();
    }
}

// An entry looks like "a.src" 12 FOO ,message. Without a token the " ," goes too, and with an
// empty file name the line starts at the number.
void OutputFiles::errorLine(std::string_view file, int line, std::optional<std::string_view> token,
                            std::string_view message)
{
    std::string text;
    if (!file.empty()) {
        text.push_back('"');
        text.append(file);
        text.append("\" ");
    }
    appendNumber(text, line);
    text.push_back(' ');
    if (token) {
        // Cutting the token at its first newline keeps the entry on one line, as the error file is
        // read back line by line.
        text.append(token->substr(0, token->find('\n')));
        text.append(" ,");
    }
    text.append(message);
    text.push_back('\n');
    errors_.write(text);
}

bool OutputFiles::close()
{
    // The last pieces are written first, so that a failure in them is seen by the check below.
    flush(true);
    const std::pair<platform::OutputFile *, const char *> files[] = {
        {&expanded_, file_kinds::kPreprocessorExpandedSource},
        {&lineInfo_, file_kinds::kPreprocessorLineInfo},
        {&errors_, file_kinds::kPreprocessorErrorFile},
    };
    for (const auto &[file, name] : files) {
        // Each file is looked at even after one has failed, so failures() names all that went
        // wrong. A file with an earlier failure is not closed.
        if (!file->failure().empty() || !file->close())
            failures_.push_back(file->failure());
    }
    if (failures_.empty())
        return true;
    // One failure drops all three files.
    for (const auto &[file, name] : files) {
        file->drop();
        if (file->failure().empty())
            platform::removeOlderOutput(name);
    }
    return false;
}

std::string writeSourceNotFound(std::string_view source, std::string_view message)
{
    std::string line(source);
    line.append(" 0 ");
    line.append(message);
    line.push_back('\n');
    return platform::writeOutputFile(file_kinds::kPreprocessorErrorFile, line, platform::OutputFile::LineEnds::CrLf);
}

std::optional<toolchain::ErrorList> parseErrorFile(std::string_view text)
{
    const std::string_view first = toolchain::firstLine(text);
    const std::string_view rest = text.substr(first.size());
    if (first.starts_with(kBanner))
        return toolchain::ErrorList{std::nullopt, toolchain::parseQuotedErrorLines(rest)};
    // "<source> 0 <message>" alone: the source is written as it was given,
    // so the last " 0 " ends it (no message holds one).
    const std::size_t zero = first.rfind(" 0 ");
    // For "a 0 b 0 File not Found" the last " 0 " splits off the source "a 0 b". Anything but line
    // breaks after the first line means another kind of text.
    if (zero == std::string_view::npos || rest.find_first_not_of("\r\n") != std::string_view::npos)
        return std::nullopt;
    return toolchain::ErrorList{std::nullopt,
                                {{std::string(first.substr(0, zero)), 0, std::string(first.substr(zero + 3))}}};
}

}  // namespace mendle_core
