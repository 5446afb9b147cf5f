/*
 * Names the files of one assembly by swapping extensions, and moves finished files into place.
 * MoveFileOver tries a rename first and falls back to reading the source, writing the destination
 * and calling DeleteFileByName.
 */
#include "file_names.h"

#include "platform/files.h"
#include "platform/output_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace tovan51v2 {

bool SwapExtension(const std::string &path, const std::string &extension, std::string &result)
{
    if (path.empty())
        return false;
    const std::size_t folder = path.find_last_of("/\\:");
    const std::size_t nameStart = folder == std::string::npos ? 0 : folder + 1;
    // The dot counts only from nameStart on. In "src/prog.a51" it is at 8, past the name's start
    // at 4, so "src/prog" is kept; in "a.b/prog" it is at 1, in the folder, so the extension is
    // appended to the whole path.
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

bool DeleteFileByName(const std::string &name) { return ::unlink(name.c_str()) == 0; }

bool MoveFileOver(const std::string &destination, const std::string &source, std::vector<std::string> &failures)
{
    // Only a file moves: a folder of that name is none of the preprocessor's.
    std::error_code error;
    // symlink_status does not follow links, so a symbolic link is refused like a folder.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(source, error))) {
        platform::removeOlderOutput(destination);
        return false;
    }
    std::filesystem::rename(source, destination, error);
    if (!error)
        return true;
    // A rename fails across file systems, for one; the contents are then copied.
    const platform::FileRead file = platform::readWholeFile(source, platform::kMaxTextFileBytes);
    if (!file.ok()) {
        platform::removeOlderOutput(destination);
        return false;
    }
    std::string failure = platform::writeOutputFile(destination, file.bytes);
    DeleteFileByName(source);
    if (failure.empty())
        return true;
    failures.push_back(std::move(failure));
    return false;
}

bool QuotablePath(const std::string &path) { return path.find_first_of("\"\r\n") == std::string::npos; }

}  // namespace tovan51v2
