/*
 * Works on paths as text, mostly by finding the last slash and the last dot. The path splitting
 * functions share fileNameStart and extensionDot, so they agree on where the name and its
 * extension begin. JoinPath and MakeRelativePath compute new paths without asking the file system;
 * GetFullPathFrom does ask it, and reports a failure in a box before returning an empty string.
 */
#include "plover51/shell/path_helpers.h"

#include "plover51/shell/message_boxes.h"

#include <cerrno>
#include <filesystem>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

namespace plover51 {

namespace {

std::size_t fileNameStart(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// The position of the extension's dot in the file name, or npos.
std::size_t extensionDot(std::string_view path)
{
    // A dot before the file name belongs to a folder: /w.d/main has no extension. A leading dot
    // counts, so .cfg is all extension and its title is empty.
    const std::size_t dot = path.rfind('.');
    return dot == std::string_view::npos || dot < fileNameStart(path) ? std::string_view::npos : dot;
}

// No empty, "." or ".." component between two slashes.
bool isLexicallyNormal(std::string_view path)
{
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(start, end - start);
        // An empty part is allowed before a leading slash and after a trailing one: /a/ passes,
        // a//b does not.
        if ((part.empty() && start != 0 && end != path.size()) || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return !path.empty();
}

// Empty parts are skipped, so /a//b/ gives a and b. The views point into path and hold only as
// long as its text does.
std::vector<std::string_view> components(std::string_view path)
{
    std::vector<std::string_view> parts;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t end = path.find('/', pos);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > pos)
            parts.push_back(path.substr(pos, end - pos));
        pos = end + 1;
    }
    return parts;
}

}  // namespace

std::string GetTextAfter(std::string_view text, char ch)
{
    const std::size_t at = text.find(ch);
    return std::string(at == std::string_view::npos ? text : text.substr(at + 1));
}

std::string GetDotSuffix(std::string_view text)
{
    const std::size_t dot = text.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(text.substr(dot));
}

// Slashes are not looked at, so a.b/c gives a. Without a dot rfind gives npos, and substr takes
// everything.
std::string StripDotSuffix(std::string_view text) { return std::string(text.substr(0, text.rfind('.'))); }

// For /w/a.c start is 3 and the slash before the name is dropped, giving /w. For /a.c start is 1
// and the slash is the folder itself, so it stays.
std::string_view PathDirectoryPart(std::string_view path)
{
    const std::size_t start = fileNameStart(path);
    return path.substr(0, start <= 1 ? start : start - 1);
}

std::string GetPathDirectory(std::string_view path) { return std::string(PathDirectoryPart(path)); }

std::string GetPathFileName(std::string_view path) { return std::string(path.substr(fileNameStart(path))); }

std::string GetPathTitle(std::string_view path)
{
    const std::size_t start = fileNameStart(path);
    const std::size_t dot = extensionDot(path);
    return std::string(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
}

std::string GetPathExtension(std::string_view path)
{
    const std::size_t dot = extensionDot(path);
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot));
}

// With no extension the dot is npos and base is the whole path, so the new extension is simply
// appended.
std::string ChangeExtension(std::string_view path, std::string_view extension)
{
    const std::string_view base = path.substr(0, extensionDot(path));
    std::string changed;
    changed.reserve(base.size() + extension.size());
    changed.append(base).append(extension);
    return changed;
}

std::string JoinPath(std::string_view folder, std::string_view name)
{
    std::string joined;
    // An absolute name replaces the folder.
    if (folder.empty() || (!name.empty() && name.front() == '/')) {
        joined = name;
    } else {
        joined.reserve(folder.size() + 1 + name.size());
        joined = folder;
        if (joined.back() != '/')
            joined += '/';
        joined += name;
    }
    if (isLexicallyNormal(joined))
        return joined;
    // /w/p and ../a.c join to /w/p/../a.c, which becomes /w/a.c here.
    return std::filesystem::path(joined).lexically_normal().string();
}

std::string GetFullPathFrom(const std::string &directory, const std::string &relative)
{
    struct stat info {};
    // Takes errno right after stat, before another call can change it.
    int failure = 0;
    if (::stat(directory.c_str(), &info) != 0)
        failure = errno;
    else if (!S_ISDIR(info.st_mode))
        failure = ENOTDIR;
    if (failure != 0) {
        FormatSystemErrorBox(MB_ICONERROR, failure);
        return {};
    }
    std::error_code error;
    std::filesystem::path base = std::filesystem::absolute(directory, error);
    if (error) {
        FormatSystemErrorBox(MB_ICONERROR, error.value());
        return {};
    }
    std::string full = JoinPath(base.string(), relative);
    // An empty relative leaves the slash added by JoinPath; it is removed, except from the root.
    if (full.size() > 1 && full.back() == '/')
        full.pop_back();
    return full;
}

// From /w/p to /w/src/a.c only w is shared: p gives one ../ and the rest is src/a.c. Equal paths
// give an empty string.
std::string MakeRelativePath(std::string_view directory, std::string_view path)
{
    if (directory.empty() || path.empty() || directory.front() != '/' || path.front() != '/')
        return std::string(path);
    const auto dirParts = components(directory);
    const auto pathParts = components(path);
    std::size_t common = 0;
    while (common < dirParts.size() && common < pathParts.size() && dirParts[common] == pathParts[common])
        ++common;
    std::string result;
    for (std::size_t i = common; i < dirParts.size(); ++i)
        result += "../";
    for (std::size_t i = common; i < pathParts.size(); ++i) {
        result += pathParts[i];
        if (i + 1 < pathParts.size())
            result += '/';
    }
    return result;
}

bool SameNoCase(const std::string &a, const std::string &b) { return ::strcasecmp(a.c_str(), b.c_str()) == 0; }

// The second empty check is needed because a text of one quote is empty by then.
void StripQuotes(std::string &text)
{
    if (!text.empty() && text.front() == '"')
        text.erase(0, 1);
    if (!text.empty() && text.back() == '"')
        text.pop_back();
}

}  // namespace plover51
