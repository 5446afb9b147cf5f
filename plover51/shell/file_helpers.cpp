/*
 * File operations that report failure by return value. Creating a folder also shows a message box,
 * while the copy and move functions ending in IfDifferent leave the reason in errno. Copies and
 * moves first test whether both paths name one file, since copying a file over itself or deleting
 * it afterwards could lose it.
 */
#include "plover51/shell/file_helpers.h"

#include "platform/files.h"
#include "platform/install_folder.h"
#include "plover51/shell/message_boxes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace plover51 {

namespace fs = std::filesystem;

namespace {

// Module files and outputs are far smaller; the bound keeps a copy from
// taking all memory.
constexpr std::size_t MaxCopiedFileBytes = std::size_t{256} << 20;

// equivalent also recognises links and other spellings of a path. Its error is dropped, so a
// target that does not exist yet counts as different.
bool sameFile(const std::string &a, const std::string &b)
{
    std::error_code error;
    return a == b || fs::equivalent(a, b, error);
}

// Puts a library error into errno, so callers find it where a failed system call leaves it.
bool fail(const std::error_code &error)
{
    errno = error.value();
    return false;
}

}  // namespace

bool CreateDirectoryChecked(const std::string &path)
{
    if (::mkdir(path.c_str(), 0777) == 0)
        return true;
    // Saved at once, because the stat below may overwrite errno.
    const int failure = errno;
    struct stat info {};
    if (failure == EEXIST && ::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return true;
        FormatMessageBox(MB_ICONWARNING,
                         "%s is a file.\r\nA directory should be created.\r\nPlease rename the file and try again.",
                         path.c_str());
        return false;
    }
    FormatSystemErrorBox(MB_ICONERROR, failure);
    return false;
}

bool CopyFileIfDifferent(const std::string &source, const std::string &target, bool failIfExists)
{
    // This comes before failIfExists is looked at, so a file copied to itself succeeds even with
    // that flag set.
    if (sameFile(source, target))
        return true;
    std::error_code error;
    fs::copy_file(source, target, failIfExists ? fs::copy_options::none : fs::copy_options::overwrite_existing, error);
    return !error || fail(error);
}

bool MoveFileIfDifferent(const std::string &source, const std::string &target)
{
    if (sameFile(source, target))
        return true;
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EINVAL) {
        // A file system without the no-replace rename.
        std::error_code error;
        // A plain rename replaces an existing target, so its presence has to be checked first.
        if (fs::exists(target, error))
            return fail(std::make_error_code(std::errc::file_exists));
        fs::rename(source, target, error);
        return !error || fail(error);
    }
    // EXDEV means the paths lie on different file systems, where a rename cannot work and a copy
    // with a delete takes its place. Other errors go back with errno as renameat2 set it.
    if (errno != EXDEV)
        return false;
    std::error_code error;
    fs::copy_file(source, target, fs::copy_options::none, error);
    if (error)
        return fail(error);
    // If the source cannot be removed, the result is false although the complete copy stays at the
    // target.
    fs::remove(source, error);
    return !error || fail(error);
}

int CountFileLines(const std::string &path)
{
    // Only a regular file: a device or a FIFO could be read for ever.
    const platform::FileHandle file = platform::openForReading(path);
    if (!file)
        return -1;
    int lines = 0;
    char buffer[65536];
    // Counts newline characters, so a last line without one is left out: "a\nb" gives 1.
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get()))
        lines += static_cast<int>(std::count(buffer, buffer + got, '\n'));
    // fread returns 0 both at the end and on an error; ferror tells them apart, and a partial
    // count is discarded.
    return std::ferror(file.get()) ? -1 : lines;
}

bool RemoveFile(const std::string &path) { return !path.empty() && ::unlink(path.c_str()) == 0; }

bool CopyFileContents(const std::string &source, const std::string &target)
{
    if (sameFile(source, target))
        return fs::is_regular_file(source);
    const platform::FileRead file = platform::readWholeFile(source, MaxCopiedFileBytes);
    return file.ok() && platform::saveFile(target, file.bytes) == platform::FileError::None;
}

bool MoveFileByCopy(const std::string &source, const std::string &target)
{
    // Moving a file onto itself must not delete it.
    if (sameFile(source, target))
        return fs::is_regular_file(source);
    // The order matters: the source is unlinked only after the copy has reported success.
    return CopyFileContents(source, target) && RemoveFile(source);
}

std::string GetInstallDirectory() { return platform::installFolder(); }

}  // namespace plover51
