/*
 * Opens a source only when it is a regular file, and builds an output under a temporary name next
 * to its target. Create makes the temporary file, Write gathers bytes and passes them on in
 * blocks, and Close renames the result over the target if no write has failed. Drop removes the
 * unfinished file instead. A null file_ means nothing is open, and Write, Close and Drop then do
 * nothing.
 */
#include "file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace petrel {

std::FILE *openSourceForReading(const std::string &path)
{
    // Non-blocking, so a FIFO is not waited on before fstat refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    // The open descriptor is checked rather than the path, so the file tested is the very file
    // that is read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    std::FILE *file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        ::close(fd);
        return nullptr;
    }
    std::setvbuf(file, nullptr, _IONBF, 0);
    return file;
}

namespace {
constexpr std::size_t kWriteChunk = 1 << 16;
}

OutputFile::~OutputFile() { Drop(); }

bool OutputFile::Create(const std::string &path)
{
    Drop();
    std::vector<char> name(path.begin(), path.end());
    const char suffix[] = ".tmp-XXXXXX";
    // sizeof counts the closing NUL, which mkostemp needs. It replaces the X's in place, so the
    // name must be writable.
    name.insert(name.end(), suffix, suffix + sizeof suffix);
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    file_ = ::fdopen(fd, "wb");
    if (file_ == nullptr) {
        ::close(fd);
        ::unlink(name.data());
        return false;
    }
    // A new file gets the usual permissions, not mkstemp's 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    path_ = path;
    temporary_ = name.data();
    failed_ = false;
    return true;
}

void OutputFile::Write(std::string_view bytes)
{
    if (file_ == nullptr)
        return;
    pending_.append(bytes);
    if (pending_.size() >= kWriteChunk) {
        // A short write only sets the mark; Close acts on it.
        failed_ |= std::fwrite(pending_.data(), 1, pending_.size(), file_) != pending_.size();
        pending_.clear();
    }
}

void OutputFile::Close()
{
    if (file_ == nullptr)
        return;
    failed_ |= std::fwrite(pending_.data(), 1, pending_.size(), file_) != pending_.size();
    pending_.clear();
    // fclose still flushes buffered bytes, so a full disk may show only here, before the rename.
    failed_ |= std::fclose(file_) != 0;
    file_ = nullptr;
    if (failed_ || std::rename(temporary_.c_str(), path_.c_str()) != 0)
        ::unlink(temporary_.c_str());
    temporary_.clear();
}

void OutputFile::Drop()
{
    if (file_ == nullptr)
        return;
    std::fclose(file_);
    file_ = nullptr;
    ::unlink(temporary_.c_str());
    temporary_.clear();
    pending_.clear();
}

}  // namespace petrel
