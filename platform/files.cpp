#include "platform/files.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace platform {

FileHandle::FileHandle(const std::string &path, const char *mode) : file_(std::fopen(path.c_str(), mode)) {}

FileHandle::~FileHandle() { close(); }

FileHandle &FileHandle::operator=(FileHandle &&other) noexcept
{
    if (this != &other) {
        close();
        file_ = other.file_;
        other.file_ = nullptr;
    }
    return *this;
}

bool FileHandle::close()
{
    if (file_ == nullptr)
        return true;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return closed;
}

const char *fileErrorText(FileError error)
{
    switch (error) {
    case FileError::None: return "no error";
    case FileError::CannotOpen: return "cannot be opened";
    case FileError::NotRegularFile: return "not a regular file";
    case FileError::TooLarge: return "too large";
    case FileError::ReadFailed: return "cannot be read";
    case FileError::OutOfMemory: return "out of memory";
    case FileError::WriteFailed: return "cannot be written";
    }
    return "unknown error";
}

std::string systemErrorText(int errorNumber)
{
    std::string text = std::strerror(errorNumber);
    if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

std::string readFailureText(const FileRead &read)
{
    return read.errorNumber == 0 ? std::string(fileErrorText(read.error)) : systemErrorText(read.errorNumber);
}

FileHandle openForReading(const std::string &path, FileError *error)
{
    FileError ignored;
    FileError &reason = error ? *error : ignored;
    // Opened without waiting, so that a FIFO is refused rather than waited
    // on, and then read as usual.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        reason = FileError::CannotOpen;
        return {};
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        reason = FileError::NotRegularFile;
        return {};
    }
    const int flags = ::fcntl(fd, F_GETFL);
    std::FILE *file = flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? nullptr : ::fdopen(fd, "rb");
    if (file == nullptr) {
        ::close(fd);
        reason = FileError::CannotOpen;
        return {};
    }
    reason = FileError::None;
    return FileHandle(file);
}

namespace {

FileRead failedRead(FileError error, int errorNumber = 0)
{
    FileRead read;
    read.error = error;
    read.errorNumber = errorNumber;
    return read;
}

// Reads up to limit bytes (expected of them at least, unless the file
// shrank) into bytes; false on a read error.
bool readUpTo(std::FILE *file, std::string &bytes, std::size_t expected, std::size_t limit)
{
    // The size the file had is read in place (with room for a line end a
    // reader may add); a file that grew since is followed in pieces up to
    // the limit.
    bytes.reserve(expected + 1);
    bytes.resize(expected);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    char piece[65536];
    while (bytes.size() < limit && !std::feof(file) && !std::ferror(file)) {
        const std::size_t got = std::fread(piece, 1, std::min(sizeof piece, limit - bytes.size()), file);
        bytes.append(piece, got);
    }
    return !std::ferror(file);
}

FileRead readRegularFile(const std::string &path, std::size_t maxBytes, bool whole)
{
    FileError error = FileError::None;
    const FileHandle file = openForReading(path, &error);
    if (!file)
        return failedRead(error, error == FileError::CannotOpen ? errno : 0);
    struct stat info {};
    if (::fstat(::fileno(file.get()), &info) != 0)
        return failedRead(FileError::ReadFailed);
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (whole && size > maxBytes)
        return failedRead(FileError::TooLarge);
    FileRead read;
    try {
        // A whole read looks one byte past the bound, to see a file that
        // grew beyond it meanwhile.
        const std::size_t limit = whole ? std::max(maxBytes, maxBytes + 1) : maxBytes;
        const std::size_t expected = size > limit ? limit : static_cast<std::size_t>(size);
        if (!readUpTo(file.get(), read.bytes, expected, limit))
            return failedRead(FileError::ReadFailed, errno);
    } catch (const std::bad_alloc &) {
        return failedRead(FileError::OutOfMemory);
    } catch (const std::length_error &) {
        return failedRead(FileError::OutOfMemory);
    }
    if (whole && read.bytes.size() > maxBytes)
        return failedRead(FileError::TooLarge);
    read.size = std::max<std::uint64_t>(size, read.bytes.size());
    return read;
}

}  // namespace

FileRead readWholeFile(const std::string &path, std::size_t maxBytes) { return readRegularFile(path, maxBytes, true); }

FileRead readFileHead(const std::string &path, std::size_t maxBytes) { return readRegularFile(path, maxBytes, false); }

namespace {

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A new file beside target under a name no other writer uses: the process,
// a counter, and O_EXCL against a name that is taken all the same.
int createTemporary(const std::string &target, std::string &temporary)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "~";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

void syncFolderOf(const std::string &path)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

namespace {
// Pieces are gathered to this size before they are written.
constexpr std::size_t kSaveChunk = std::size_t{1} << 16;
}  // namespace

SaveStream::~SaveStream() { drop(); }

FileError SaveStream::create(const std::string &path)
{
    drop();
    std::string target = path;
    std::error_code error;
    if (std::filesystem::is_symlink(path, error)) {
        const std::filesystem::path linked = std::filesystem::weakly_canonical(path, error);
        if (error)
            return FileError::WriteFailed;
        target = linked.string();
    }
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) {
        errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
        return FileError::WriteFailed;
    }
    const int fd = createTemporary(target, temporary_);
    if (fd < 0)
        return FileError::WriteFailed;
    fd_ = fd;
    target_ = std::move(target);
    failed_ = false;
    // Created like any new file (the umask applies); a replaced file keeps
    // its permissions.
    if (replacing && ::fchmod(fd_, old.st_mode & 07777) != 0) {
        const int reason = errno;
        drop();
        errno = reason;
        return FileError::WriteFailed;
    }
    return FileError::None;
}

bool SaveStream::flush(std::string_view bytes)
{
    if (!failed_ && !writeAll(fd_, bytes)) {
        failed_ = true;
        writeErrno_ = errno;
    }
    return !failed_;
}

void SaveStream::write(std::string_view bytes)
{
    if (fd_ < 0 || failed_)
        return;
    if (pending_.size() + bytes.size() < kSaveChunk) {
        pending_.append(bytes);
        return;
    }
    if (flush(pending_))
        flush(bytes);
    pending_.clear();
}

FileError SaveStream::commit(SaveSync sync)
{
    if (fd_ < 0) {
        errno = EBADF;
        return FileError::WriteFailed;
    }
    bool ok = flush(pending_);
    pending_.clear();
    if (ok && sync == SaveSync::Yes)
        ok = ::fsync(fd_) == 0;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    if (ok)
        ok = std::rename(temporary_.c_str(), target_.c_str()) == 0;
    if (!ok) {
        const int reason = failed_ ? writeErrno_ : errno;
        ::unlink(temporary_.c_str());
        temporary_.clear();
        errno = reason;
        return FileError::WriteFailed;
    }
    temporary_.clear();
    if (sync == SaveSync::Yes)
        syncFolderOf(target_);
    return FileError::None;
}

void SaveStream::drop()
{
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temporary_.c_str());
    temporary_.clear();
    pending_.clear();
}

FileError saveFile(const std::string &path, std::string_view bytes, SaveSync sync)
{
    SaveStream stream;
    if (const FileError error = stream.create(path); error != FileError::None)
        return error;
    stream.write(bytes);
    return stream.commit(sync);
}

}  // namespace platform
