#include "file_names.h"

#include "platform/files.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tovan51v2 {

bool SwapExtension(const std::string &path, const std::string &extension, std::string &result)
{
    if (path.empty())
        return false;
    const std::size_t folder = path.find_last_of("/\\:");
    const std::size_t nameStart = folder == std::string::npos ? 0 : folder + 1;
    const std::size_t dot = path.rfind('.');
    const std::size_t stem = dot != std::string::npos && dot >= nameStart ? dot : path.size();
    result = path.substr(0, stem) + extension;
    return true;
}

std::string withExtension(const std::string &path, const std::string &extension)
{
    std::string result;
    SwapExtension(path, extension, result);
    return result;
}

bool DeleteFileByName(const std::string &name) { return std::remove(name.c_str()) == 0; }

bool CopyFileBlocks(const std::string &destination, const std::string &source)
{
    platform::FileHandle in = platform::openForReading(source);
    if (!in)
        return false;
    platform::FileHandle out(destination, "wb");
    if (!out)
        return false;
    bool ok = true;
    char block[1024];
    for (;;) {
        const std::size_t got = std::fread(block, 1, sizeof block, in.get());
        if (got == 0)
            break;
        if (std::fwrite(block, 1, got, out.get()) != got) {
            ok = false;
            break;
        }
    }
    ok = !std::ferror(in.get()) && ok;
    return out.close() && ok;
}

bool MoveFileOver(const std::string &destination, const std::string &source)
{
    std::error_code error;
    std::filesystem::rename(source, destination, error);
    if (!error)
        return true;
    if (!CopyFileBlocks(destination, source))
        return false;
    DeleteFileByName(source);
    return true;
}

bool QuotablePath(const std::string &path) { return path.find_first_of("\"\r\n") == std::string::npos; }

}  // namespace tovan51v2
