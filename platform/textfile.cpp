#include "platform/textfile.h"

#include <new>

namespace platform {

TextModeWriter::~TextModeWriter()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

bool TextModeWriter::open(const std::string &path)
{
    if (file_ != nullptr)
        std::fclose(file_);
    failed_ = false;
    file_ = std::fopen(path.c_str(), "wb");
    return file_ != nullptr;
}

void TextModeWriter::write(std::string_view text)
{
    if (file_ == nullptr)
        return;
    // Translate into a local block and hand the stream large pieces.
    char block[8192];
    std::size_t used = 0;
    for (char c : text) {
        if (used + 2 > sizeof block) {
            if (std::fwrite(block, 1, used, file_) != used)
                failed_ = true;
            used = 0;
        }
        if (c == '\n')
            block[used++] = '\r';
        block[used++] = c;
    }
    if (used > 0 && std::fwrite(block, 1, used, file_) != used)
        failed_ = true;
}

bool TextModeWriter::close()
{
    if (file_ == nullptr)
        return !failed_;
    if (std::fclose(file_) != 0)
        failed_ = true;
    file_ = nullptr;
    return !failed_;
}

std::optional<std::string_view> LineReader::next()
{
    if (pos_ >= text_.size())
        return std::nullopt;
    std::size_t end = text_.find_first_of("\r\n", pos_);
    if (end == std::string_view::npos) {
        std::string_view line = text_.substr(pos_);
        pos_ = text_.size();
        lastEnded_ = false;
        return line;
    }
    std::string_view line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n')
        ++pos_;
    lastEnded_ = true;
    return line;
}

std::optional<std::string> readFile(const std::string &path)
{
    // A text that could not be read whole is no text: a short read or a
    // failed allocation must never pass for the file's contents.
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return std::nullopt;
    std::optional<std::string> text;
    try {
        std::string content;
        char chunk[65536];
        std::size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            content.append(chunk, got);
        if (!std::ferror(file))
            text = std::move(content);
    } catch (const std::bad_alloc &) {
        text.reset();
    }
    std::fclose(file);
    return text;
}

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    LineReader reader(text);
    while (auto line = reader.next())
        lines.emplace_back(*line);
    return lines;
}

}  // namespace platform
