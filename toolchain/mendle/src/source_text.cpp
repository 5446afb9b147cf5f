#include "source_text.h"

#include "platform/paths.h"
#include "platform/textfile.h"

#include <filesystem>
#include <system_error>

namespace mendle_core {

std::string normaliseSource(std::string_view raw)
{
    std::string text;
    text.reserve(raw.size() + 1);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '\r') {
            if (i + 1 < raw.size() && raw[i + 1] == '\n')
                ++i;
            c = '\n';
        }
        text.push_back(c);
    }
    if (!text.empty() && text.back() != '\n')
        text.push_back('\n');
    return text;
}

std::optional<std::string> readSourceFile(const std::string &path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    auto raw = platform::readFile(path);
    if (!raw)
        return std::nullopt;
    return normaliseSource(*raw);
}

std::optional<std::string> openNamedFile(const std::string &name)
{
    if (name.empty())
        return std::nullopt;
    std::string path = platform::toSlashes(name);
    if (auto text = readSourceFile(path))
        return text;
    std::string other = platform::resolveIgnoringCase(path);
    if (other == path)
        return std::nullopt;
    return readSourceFile(other);
}

bool isQuotablePath(std::string_view path)
{
    return path.find_first_of("\"\r\n") == std::string_view::npos;
}

}  // namespace mendle_core
