#include "plover51/project/include_scan.h"

#include "platform/files.h"

#include <algorithm>
#include <string_view>

namespace plover51 {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view skipBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

// The name of an #include line; empty for any other line.
std::string includedName(std::string_view line)
{
    line = skipBlanks(line);
    if (line.empty() || line.front() != '#')
        return {};
    line = skipBlanks(line.substr(1));
    constexpr std::string_view Directive = "include";
    if (line.substr(0, Directive.size()) != Directive)
        return {};
    line = skipBlanks(line.substr(Directive.size()));
    if (line.empty() || (line.front() != '"' && line.front() != '<'))
        return {};
    const char close = line.front() == '"' ? '"' : '>';
    const std::size_t end = line.find(close, 1);
    if (end == std::string_view::npos)
        return {};
    std::string name(line.substr(1, end - 1));
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

}  // namespace

std::vector<std::string> ScanIncludes(const std::string &path)
{
    const platform::FileRead file = platform::readWholeFile(path, platform::kMaxTextFileBytes);
    std::vector<std::string> names;
    if (!file.ok())
        return names;
    std::string_view text = file.bytes;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        const std::string name = includedName(text.substr(0, end));
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return names;
}

}  // namespace plover51
