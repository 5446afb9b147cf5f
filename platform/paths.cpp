/*
 * Adapts path spellings to a file system that uses '/' and tells letter cases apart. Only the last
 * component is matched without regard to case; the folder before it has to exist as spelled.
 */
#include "platform/paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

std::string toSlashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

namespace {
bool equalsIgnoringCase(const std::string &a, const std::string &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               // tolower needs unsigned char values: a negative char would be undefined behaviour.
               return std::tolower(x) == std::tolower(y);
           });
}
}  // namespace

std::string resolveIgnoringCase(const std::string &path)
{
    std::error_code ec;
    if (path.empty() || fs::exists(path, ec))
        return path;
    fs::path p(path);
    // A bare name is searched for in the current folder, and the result is bare again: FOO.INC,
    // not ./FOO.INC.
    fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
    std::string name = p.filename().string();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (equalsIgnoringCase(it->path().filename().string(), name))
            return p.has_parent_path() ? (p.parent_path() / it->path().filename()).string()
                                       : it->path().filename().string();
    }
    return path;
}

}  // namespace platform
