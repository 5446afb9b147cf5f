#include "source_text.h"

#include "platform/paths.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace mendle_core {

void SourceText::normalise()
{
    char *text = data_.get();
    if (size_ > 0 && std::memchr(text, '\r', size_) != nullptr) {
        std::size_t out = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            char c = text[i];
            if (c == '\r') {
                if (i + 1 < size_ && text[i + 1] == '\n')
                    ++i;
                c = '\n';
            }
            text[out++] = c;
        }
        size_ = out;
    }
    if (size_ > 0 && text[size_ - 1] != '\n')
        text[size_++] = '\n';
}

SourceText SourceText::fromBytes(std::string_view raw)
{
    SourceText text(raw.size());
    raw.copy(text.data_.get(), raw.size());
    text.size_ = raw.size();
    text.normalise();
    return text;
}

std::optional<SourceText> SourceText::read(const std::string &path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec)
        return std::nullopt;
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return std::nullopt;
    SourceText text(static_cast<std::size_t>(size));
    // A file that shrank meanwhile gives what is left of it.
    text.size_ = std::fread(text.data_.get(), 1, static_cast<std::size_t>(size), file);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return std::nullopt;
    text.normalise();
    return text;
}

std::optional<SourceText> openNamedFile(const std::string &name)
{
    if (name.empty())
        return std::nullopt;
    std::string path = platform::toSlashes(name);
    if (auto text = SourceText::read(path))
        return text;
    std::string other = platform::resolveIgnoringCase(path);
    if (other == path)
        return std::nullopt;
    return SourceText::read(other);
}

bool isQuotablePath(std::string_view path) { return path.find_first_of("\"\r\n") == std::string_view::npos; }

}  // namespace mendle_core
