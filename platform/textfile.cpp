/*
 * Splits text into lines and writes line feeds as CR LF. LineReader returns views into the text it
 * was given, so that text must outlive both the reader and its lines, while splitLines copies each
 * line into a string of its own. Saving builds the whole converted text in memory and hands it to
 * saveFile.
 */
#include "platform/textfile.h"


namespace platform {

std::optional<std::string_view> LineReader::next()
{
    if (pos_ >= text_.size())
        return std::nullopt;
    // A plain scan: find_first_of would search its set once a character.
    std::size_t end = pos_;
    while (end < text_.size() && text_[end] != '\n' && text_[end] != '\r')
        ++end;
    if (end == text_.size()) {
        std::string_view line = text_.substr(pos_);
        pos_ = text_.size();
        lastEnded_ = false;
        return line;
    }
    std::string_view line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    // CR LF is stepped over as one end, a lone CR by itself: "a\r\r\nb" gives "a", an empty line
    // and "b".
    if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n')
        ++pos_;
    lastEnded_ = true;
    return line;
}

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    LineReader reader(text);
    while (auto line = reader.next())
        lines.emplace_back(*line);
    return lines;
}

void appendWithCrLf(std::string &out, std::string_view text)
{
    // A line at a time, not a byte at a time: tools write large outputs
    // through here.
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t nl = text.find('\n', from);
        if (nl == std::string_view::npos) {
            out.append(text.substr(from));
            break;
        }
        out.append(text.substr(from, nl - from));
        out.append("\r\n", 2);
        from = nl + 1;
    }
}

std::string withCrLf(std::string_view text)
{
    std::string bytes;
    // The spare sixteenth is enough when lines average 16 bytes or more; shorter ones only cost a
    // reallocation.
    bytes.reserve(text.size() + text.size() / 16);
    appendWithCrLf(bytes, text);
    return bytes;
}

FileError saveTextFile(const std::string &path, std::string_view text, SaveSync sync)
{
    return saveFile(path, withCrLf(text), sync);
}

}  // namespace platform
