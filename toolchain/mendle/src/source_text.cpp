#include "source_text.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <cstring>

namespace mendle_core {

void SourceText::normalise()
{
    std::size_t size = text_.size();
    char *text = text_.data();
    if (size > 0 && std::memchr(text, '\r', size) != nullptr) {
        std::size_t out = 0;
        for (std::size_t i = 0; i < size; ++i) {
            char c = text[i];
            if (c == '\r') {
                if (i + 1 < size && text[i + 1] == '\n')
                    ++i;
                c = '\n';
            }
            text[out++] = c;
        }
        text_.resize(out);
    }
    if (!text_.empty() && text_.back() != '\n')
        text_.push_back('\n');
}

SourceText SourceText::fromBytes(std::string raw)
{
    SourceText text(std::move(raw));
    text.normalise();
    return text;
}

std::optional<SourceText> SourceText::read(const std::string &path)
{
    platform::FileRead file = platform::readWholeFile(path, platform::kMaxTextFileBytes);
    if (!file.ok())
        return std::nullopt;
    return fromBytes(std::move(file.bytes));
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
