#include "platform/files.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstring>
#include <dirent.h>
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

FileRead refusedAsTooLarge(std::uint64_t size)
{
    FileRead read;
    read.error = FileError::TooLarge;
    read.size = size;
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
        return refusedAsTooLarge(size);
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
        return refusedAsTooLarge(std::max<std::uint64_t>(size, read.bytes.size()));
    read.size = std::max<std::uint64_t>(size, read.bytes.size());
    return read;
}

}  // namespace

FileRead readWholeFile(const std::string &path, std::size_t maxBytes) { return readRegularFile(path, maxBytes, true); }

FileRead readFileHead(const std::string &path, std::size_t maxBytes) { return readRegularFile(path, maxBytes, false); }

std::string tooLargeText(std::string_view kind, const std::string &path, std::uint64_t size, std::size_t maxBytes)
{
    return "The " + std::string(kind) + " " + path + " is too large to read: " + std::to_string(size) +
        " bytes, at most " + std::to_string(maxBytes) + ".";
}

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

bool writeAllAt(int fd, const char *data, std::size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, data, size, offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
        offset += written;
    }
    return true;
}

// Puts the whole content of from over the content of to, cuts to to that
// length and waits until it is on the disk.
bool copyContent(int from, int to)
{
    char block[65536];
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(from, block, sizeof block, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        if (!writeAllAt(to, block, static_cast<std::size_t>(got), offset))
            return false;
        offset += got;
    }
    return ::ftruncate(to, offset) == 0 && ::fsync(to) == 0;
}

// A new file beside target under a name no other writer uses: target, the
// infix, the process, a counter and "~", and O_EXCL against a name that is
// taken all the same. The target's own name is cut where the whole would
// be longer than a folder takes.
int createBeside(const std::string &target, const char *infix, mode_t mode, std::string &name)
{
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = target.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string suffix = infix + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "~";
        const std::size_t room = NAME_MAX > suffix.size() ? NAME_MAX - suffix.size() : 0;
        name = target.substr(0, nameStart + std::min(room, target.size() - nameStart)) + suffix;
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool allDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The process that made a temporary of the save ("NAME.PID-N~"), or 0 for
// a name of any other form.
pid_t temporaryOwner(std::string_view name)
{
    if (name.size() < 6 || name.back() != '~')
        return 0;
    name.remove_suffix(1);
    const std::size_t dash = name.rfind('-');
    if (dash == std::string_view::npos || !allDigits(name.substr(dash + 1)))
        return 0;
    const std::size_t dot = name.rfind('.', dash);
    if (dot == std::string_view::npos || dot == 0)
        return 0;
    const std::string_view digits = name.substr(dot + 1, dash - dot - 1);
    pid_t pid = 0;
    if (!allDigits(digits) || std::from_chars(digits.data(), digits.data() + digits.size(), pid).ec != std::errc())
        return 0;
    return pid;
}

// A save cut short by the end of its process (a kill, a crash) leaves its
// temporary behind: the next save into the folder removes those of this
// user whose process is gone.
void removeStaleTemporaries(const std::string &folder)
{
    const int saved = errno;
    DIR *dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir != nullptr) {
        const pid_t self = ::getpid();
        const uid_t user = ::geteuid();
        while (const dirent *entry = ::readdir(dir)) {
            const pid_t owner = temporaryOwner(entry->d_name);
            if (owner <= 0 || owner == self || ::kill(owner, 0) == 0 || errno != ESRCH)
                continue;
            struct stat info {};
            if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
                info.st_uid == user)
                ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
        ::closedir(dir);
    }
    errno = saved;
}

std::string folderOf(const std::string &path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

void syncFolderOf(const std::string &path)
{
    const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes the new content (the whole of fresh) into the old file itself, so
// that every name it has and its owner stay. A copy of the old content is
// kept beside it until the new content is whole and on the disk; when the
// new content cannot be written, the old one is put back, and where even
// that fails the copy stays for the user. errno tells why on failure.
bool writeThrough(int fresh, const std::string &target)
{
    const int old = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
    if (old < 0)
        return false;
    std::string keptName;
    const int kept = createBeside(target, ".old-", 0600, keptName);
    bool ok = kept >= 0 && copyContent(old, kept);
    if (!ok) {
        const int reason = errno;
        if (kept >= 0) {
            ::close(kept);
            ::unlink(keptName.c_str());
        }
        ::close(old);
        errno = reason;
        return false;
    }
    ok = copyContent(fresh, old);
    const int reason = errno;
    const bool restored = ok || copyContent(kept, old);
    ::close(kept);
    ::close(old);
    if (restored)
        ::unlink(keptName.c_str());
    errno = reason;
    return ok;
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
        if (error) {
            errno = error.value();
            return FileError::WriteFailed;
        }
        target = linked.string();
    }
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) {
        errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
        return FileError::WriteFailed;
    }
    // A rename needs only the folder's permission: a file the user may not
    // write is refused here, before anything is made.
    if (replacing && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return FileError::WriteFailed;
    removeStaleTemporaries(folderOf(target));
    const int fd = createBeside(target, ".", 0666, temporary_);
    if (fd < 0)
        return FileError::WriteFailed;
    fd_ = fd;
    target_ = std::move(target);
    failed_ = false;
    inPlace_ = false;
    // Room for a whole chunk at once: grown by doubling, the buffer would
    // touch twice its pages.
    pending_.reserve(kSaveChunk);
    if (!replacing)
        return FileError::None;  // created like any new file (the umask applies)
    // A file with other names, or one whose owner a new file cannot take
    // on, is written through rather than replaced: its links and its owner
    // stay.
    struct stat made {};
    if (old.st_nlink > 1)
        inPlace_ = true;
    else if (::fstat(fd_, &made) != 0 ||
             ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && ::fchown(fd_, old.st_uid, old.st_gid) != 0))
        inPlace_ = true;
    // A replaced file keeps its permissions.
    if (!inPlace_ && ::fchmod(fd_, old.st_mode & 07777) != 0) {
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
    // Small pieces gather in the buffer, each written once it is full; a
    // large one goes out as it stands.
    if (pending_.size() + bytes.size() >= kSaveChunk) {
        const bool flushed = flush(pending_);
        pending_.clear();
        if (bytes.size() >= kSaveChunk) {
            if (flushed)
                flush(bytes);
            return;
        }
    }
    pending_.append(bytes);
}

FileError SaveStream::commit(SaveSync sync)
{
    if (fd_ < 0) {
        errno = EBADF;
        return FileError::WriteFailed;
    }
    bool ok = flush(pending_);
    pending_.clear();
    int reason = ok ? 0 : writeErrno_;
    const auto check = [&](bool step) {
        if (ok && !step) {
            ok = false;
            reason = errno;
        }
    };
    if (inPlace_)
        check(!ok || writeThrough(fd_, target_));
    else if (sync == SaveSync::Yes)
        check(!ok || ::fsync(fd_) == 0);
    check(::close(fd_) == 0);
    fd_ = -1;
    if (!inPlace_)
        check(!ok || std::rename(temporary_.c_str(), target_.c_str()) == 0);
    if (!ok || inPlace_)
        ::unlink(temporary_.c_str());
    temporary_.clear();
    if (!ok) {
        errno = reason;
        return FileError::WriteFailed;
    }
    if (!inPlace_ && sync == SaveSync::Yes)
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
