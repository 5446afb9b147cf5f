/*
 * Copies a file and returns an errno value, 0 for success. The whole source is read into memory,
 * written to a temporary file, given its mode and closed before it takes the target's name, so the
 * target does not appear half written. The first failure is the one returned, and the temporary is
 * then removed.
 */
#include "plover51/project/copy_no_replace.h"

#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plover51 {

namespace {

// Module files are far smaller; the bound keeps a copy from taking all
// memory.
constexpr std::size_t MaxCopiedBytes = std::size_t{256} << 20;

int errnoOf(platform::FileError error)
{
    switch (error) {
    case platform::FileError::NotRegularFile: return EISDIR;
    case platform::FileError::TooLarge: return EFBIG;
    case platform::FileError::OutOfMemory: return ENOMEM;
    // Relies on errno as the read left it; EIO stands in for 0, which would look like success.
    default: return errno != 0 ? errno : EIO;
    }
}

bool writeAll(int fd, const std::string &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted write is repeated; after a short one, done marks where the rest starts.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Puts the finished copy in place unless the target exists.
int placeNoReplace(const std::string &temporary, const std::string &target)
{
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL)
        return errno;
    // A file system without the no-replace rename: a hard link refuses to
    // replace as well.
    if (::link(temporary.c_str(), target.c_str()) != 0)
        return errno;
    ::unlink(temporary.c_str());
    return 0;
}

}  // namespace

int CopyFileNoReplace(const std::string &source, const std::string &target)
{
    // A quick exit that saves the copying; placeNoReplace still decides, as the target may appear
    // in between.
    if (::access(target.c_str(), F_OK) == 0)
        return EEXIST;
    // Cleared so that errnoOf does not pick up the value of some earlier call.
    errno = 0;
    const platform::FileRead file = platform::readWholeFile(source, MaxCopiedBytes);
    if (!file.ok())
        return errnoOf(file.error);
    struct stat info {};
    const mode_t mode = ::stat(source.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0644;

    // The temporary shares the target's folder because neither a rename nor a hard link can cross
    // file systems.
    std::string temporary = target + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return errno;
    int failure = 0;
    // mkstemp creates the file with mode 0600, so the wanted mode has to be set.
    if (!writeAll(fd, file.bytes) || ::fchmod(fd, mode) != 0)
        failure = errno != 0 ? errno : EIO;
    // close can report a late write error, which counts too but must not hide an earlier one.
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure == 0)
        failure = placeNoReplace(temporary, target);
    if (failure != 0)
        ::unlink(temporary.c_str());
    return failure;
}

}  // namespace plover51
