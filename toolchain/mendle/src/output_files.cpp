#include "output_files.h"

#include "mendle.h"

#include <charconv>

namespace mendle_core {

namespace {
void appendNumber(std::string &out, int value)
{
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}
}  // namespace

bool OutputFiles::open(std::string_view source)
{
    if (!errors_.open(mendle_files::kErrors) || !expanded_.open(mendle_files::kExpandedSource) ||
        !lineInfo_.open(mendle_files::kLineInfo))
        return false;
    std::string banner = "\"MENDLE V1.02 Macro Preprocessor\"     file: \"";
    banner.append(source);
    banner.append("\"\n\n");
    errors_.write(banner);
    outputLine_ = 1;
    return true;
}

void OutputFiles::write(std::string_view text, int sourceLine)
{
    expandedText_.append(text);
    for (std::size_t nl = text.find('\n'); nl != std::string_view::npos; nl = text.find('\n', nl + 1)) {
        appendNumber(lineInfoText_, outputLine_++);
        lineInfoText_.append("     ");
        appendNumber(lineInfoText_, sourceLine);
        lineInfoText_.push_back('\n');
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
    constexpr std::size_t kPiece = 1 << 16;
    if (always || expandedText_.size() >= kPiece) {
        expanded_.write(expandedText_);
        expandedText_.clear();
    }
    if (always || lineInfoText_.size() >= kPiece) {
        lineInfo_.write(lineInfoText_);
        lineInfoText_.clear();
    }
}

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
        text.append(token->substr(0, token->find('\n')));
        text.append(" ,");
    }
    text.append(message);
    text.push_back('\n');
    errors_.write(text);
}

bool OutputFiles::close()
{
    flush(true);
    bool expanded = expanded_.close();
    bool lineInfo = lineInfo_.close();
    bool errors = errors_.close();
    return expanded && lineInfo && errors;
}

void writeSourceNotFound(std::string_view source, std::string_view message)
{
    platform::TextModeWriter errors;
    if (!errors.open(mendle_files::kErrors))
        return;
    std::string line(source);
    line.append(" 0 ");
    line.append(message);
    line.push_back('\n');
    errors.write(line);
    errors.close();
}

}  // namespace mendle_core
