#include "platform/textfile.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool TextModeWriter::open(const std::string &path)
{
    failed_ = false;
    file_ = FileHandle();
    // An old file of its own (not a link, not shared by another name) is
    // removed and made anew with its permissions rather than cut short: a
    // file system may write out the old text first when a file is truncated
    // to nothing, which makes writing a large file again wait on the disk.
    struct stat old {};
    const bool replaced = ::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) && old.st_nlink == 1 &&
        ::access(path.c_str(), W_OK) == 0 && ::unlink(path.c_str()) == 0;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    if (replaced)
        (void)::fchmod(fd, old.st_mode & 07777);
    std::FILE *file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        ::close(fd);
        return false;
    }
    file_ = FileHandle(file);
    return true;
}

void TextModeWriter::write(std::string_view text)
{
    if (!file_)
        return;
    // Translate into a local block and hand the stream large pieces; the
    // text between line ends is copied whole.
    char block[32768];
    std::size_t used = 0;
    const auto flush = [&] {
        if (used > 0 && std::fwrite(block, 1, used, file_.get()) != used)
            failed_ = true;
        used = 0;
    };
    const auto put = [&](const char *data, std::size_t size) {
        while (size > 0) {
            if (used == sizeof block)
                flush();
            const std::size_t piece = std::min(size, sizeof block - used);
            std::memcpy(block + used, data, piece);
            used += piece;
            data += piece;
            size -= piece;
        }
    };
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        put(text.data(), newline == std::string_view::npos ? text.size() : newline);
        if (newline == std::string_view::npos)
            break;
        put("\r\n", 2);
        text.remove_prefix(newline + 1);
    }
    flush();
}

bool TextModeWriter::close()
{
    if (!file_.close())
        failed_ = true;
    return !failed_;
}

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

std::string withCrLf(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            bytes.push_back('\r');
        bytes.push_back(c);
    }
    return bytes;
}

FileError saveTextFile(const std::string &path, std::string_view text, SaveSync sync)
{
    return saveFile(path, withCrLf(text), sync);
}

}  // namespace platform
