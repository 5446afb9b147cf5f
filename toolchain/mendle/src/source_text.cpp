#include "source_text.h"

#include "platform/paths.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace mendle_core {

std::string normaliseSource(std::string raw)
{
    if (raw.find('\r') == std::string::npos) {
        if (!raw.empty() && raw.back() != '\n')
            raw.push_back('\n');
        return raw;
    }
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
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return std::nullopt;
    // One piece of the file's size (and a newline more), then whatever
    // arrives past it.
    std::string raw;
    std::error_code sizeError;
    std::uintmax_t size = std::filesystem::file_size(path, sizeError);
    raw.resize(sizeError ? 0 : static_cast<std::size_t>(size));
    std::size_t got = std::fread(raw.data(), 1, raw.size(), file);
    raw.resize(got);
    raw.reserve(got + 1);
    char block[4096];
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        raw.append(block, got);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return std::nullopt;
    return normaliseSource(std::move(raw));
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
