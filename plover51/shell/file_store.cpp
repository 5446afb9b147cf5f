/*
 * Reads a whole regular file into memory within a bound, and saves one by way of a temporary file
 * renamed over the old one. A Descriptor closes its file on every early return; the save takes the
 * number back out of it so that it can check the result of close.
 */
#include "plover51/shell/file_store.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plover51 {

namespace {

struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// write may take fewer bytes than it is given, so the loop goes on with the rest; an interrupted
// call is simply repeated.
bool writeAll(int fd, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

FileBytes ReadFileBytes(const std::string &path, std::size_t maxBytes)
{
    FileBytes result;
    Descriptor file;
    // Non-blocking, so that a FIFO is never waited on; fstat refuses it next.
    file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file.fd < 0) {
        result.status = errno == ENOENT || errno == ENOTDIR ? FileReadStatus::Missing : FileReadStatus::Unreadable;
        return result;
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
        result.status = FileReadStatus::Unreadable;
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = FileReadStatus::NotRegularFile;
        return result;
    }
    // Refused by its size before any memory is allocated for it.
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        result.status = FileReadStatus::TooLarge;
        return result;
    }
    result.bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t got = 0;
    // The buffer may hold one byte more than the bound, to tell a full file from one too large.
    // With a bound of 10 and a file of 10 bytes it grows to 11, read gives 0 and the file is
    // accepted; an eleventh byte makes got 11 and the result TooLarge.
    for (;;) {
        if (got == result.bytes.size()) {
            // The file may have grown since fstat: take what follows too,
            // within the bound.
            if (got >= maxBytes + 1)
                break;
            result.bytes.resize(std::min(maxBytes + 1, got + 4096));
        }
        const ssize_t n = ::read(file.fd, result.bytes.data() + got, result.bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result.status = FileReadStatus::Unreadable;
            result.bytes.clear();
            return result;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) {
        result.status = FileReadStatus::TooLarge;
        result.bytes.clear();
        return result;
    }
    result.bytes.resize(got);
    result.status = FileReadStatus::Read;
    return result;
}

bool SaveFileBytes(const std::string &path, std::span<const std::uint8_t> bytes)
{
    // It lies in the same folder because rename cannot cross file systems.
    std::string temporary = path + ".XXXXXX";
    Descriptor file;
    file.fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (file.fd < 0)
        return false;
    struct stat old {};
    // mkostemp creates the file for its owner alone, so the old file's mode is carried over, or
    // 0644 set for a new one.
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    bool written = ::fchmod(file.fd, mode) == 0 && writeAll(file.fd, bytes) && ::fsync(file.fd) == 0;
    const int fd = file.fd;
    // Cleared before the close below, or the destructor would close the same number again.
    file.fd = -1;
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        // unlink may overwrite errno, which the caller reads.
        const int reason = errno;
        ::unlink(temporary.c_str());
        errno = reason;
        return false;
    }
    return true;
}

}  // namespace plover51
