#pragma once
// Files read and written whole. A read takes only a regular file and only
// up to a bound the caller sets, so a device, a FIFO or a folder is refused
// at once instead of being read without end or waited on. A save replaces
// the old file only once the new one is complete.

#include "platform/export.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

// An open stdio stream, closed with the object.
class PLATFORM_API FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(std::FILE *file) : file_(file) {}
    // fopen's modes; see isOpen().
    FileHandle(const std::string &path, const char *mode);
    ~FileHandle();
    FileHandle(FileHandle &&other) noexcept : file_(other.file_) { other.file_ = nullptr; }
    FileHandle &operator=(FileHandle &&other) noexcept;
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;

    std::FILE *get() const { return file_; }
    bool isOpen() const { return file_ != nullptr; }
    explicit operator bool() const { return isOpen(); }
    // Closes now; false when the last writes could not be flushed. A handle
    // that is not open gives true.
    bool close();

private:
    std::FILE *file_ = nullptr;
};

enum class FileError {
    None,
    CannotOpen,      // missing, or no permission
    NotRegularFile,  // a folder, a device, a FIFO, a socket
    TooLarge,        // more bytes than the caller's bound
    ReadFailed,
    OutOfMemory,
    WriteFailed,  // the new file could not be made, written or put in place
};

// A short lower-case text for a report: "not a regular file", ...
PLATFORM_API const char *fileErrorText(FileError error);

// A regular file opened for reading; anything else is refused at once (a
// FIFO is not waited on). The handle is empty on failure, with the reason
// in error when given.
PLATFORM_API FileHandle openForReading(const std::string &path, FileError *error = nullptr);

struct FileRead {
    std::string bytes;
    // The file's size; above bytes.size() only for a head, or a file refused
    // as too large.
    std::uint64_t size = 0;
    FileError error = FileError::None;
    // The system's reason when the file could not be opened or read.
    int errorNumber = 0;
    bool ok() const { return error == FileError::None; }
};

// The system's text for an errno value in lower case, for a message:
// "permission denied".
PLATFORM_API std::string systemErrorText(int errorNumber);

// Why a read failed, in lower case for a message: the system's reason
// ("permission denied", "no such file or directory") where it gave one,
// else fileErrorText.
PLATFORM_API std::string readFailureText(const FileRead &read);

// The whole regular file, refused (TooLarge) when it holds more than
// maxBytes.
PLATFORM_API FileRead readWholeFile(const std::string &path, std::size_t maxBytes);

// The first maxBytes bytes of a regular file and its size; a larger file
// is no error.
PLATFORM_API FileRead readFileHead(const std::string &path, std::size_t maxBytes);

// The largest text file the suite reads whole (a source, an include, a map,
// an error file): far past any 8051 program, and still a bound.
inline constexpr std::size_t kMaxTextFileBytes = std::size_t{256} << 20;

// The largest file of a kind that is small by nature (a workspace, a
// keyword, SFR or watch file): hundreds of times what one holds, and small
// enough that a wrong or hostile file is refused before it costs memory.
inline constexpr std::size_t kMaxSmallFileBytes = std::size_t{1} << 20;

// The user's message for a file refused as larger than its kind can be:
// "The <kind> <path> is too large to read: <size> bytes, at most <bound>."
PLATFORM_API std::string tooLargeText(std::string_view kind, const std::string &path, std::uint64_t size,
                                      std::size_t maxBytes);

// Whether a save waits until the new file is on the disk before it takes
// the old one's place. Files a build makes again need not wait.
enum class SaveSync { Yes, No };

// A file written in pieces and put in place whole, as saveFile does: the
// pieces go to a new file of a unique name beside path ("NAME.PID-N~"), and
// only commit() renames it over path. Until then, and when anything fails,
// the old file stays as it was; a stream dropped without commit() leaves no
// new file, and temporaries that a process left when it ended mid-save are
// removed by the next save into their folder.
//
// An old file the user may not write is refused. One with other names
// (hard links) or an owner a new file cannot take on is written through
// instead, so its names and owner stay: commit() then copies the new
// content into it, keeping a copy of the old content beside it
// ("NAME.old-PID-N~") until the new one is whole and on the disk, and
// putting the old content back when the new one cannot be written.
class PLATFORM_API SaveStream {
public:
    SaveStream() = default;
    ~SaveStream();
    SaveStream(const SaveStream &) = delete;
    SaveStream &operator=(const SaveStream &) = delete;

    // Starts the new file (dropping one not committed); errno tells why it
    // could not (EACCES for an old file the user may not write).
    [[nodiscard]] FileError create(const std::string &path);
    bool isOpen() const { return fd_ >= 0; }
    // Buffered; a failure shows at commit(). Ignored when not open.
    void write(std::string_view bytes);
    // Writes what is pending and puts the file in place; errno tells why it
    // could not. The stream is closed either way.
    [[nodiscard]] FileError commit(SaveSync sync = SaveSync::Yes);
    // Forgets the new file; the old one stays.
    void drop();

private:
    bool flush(std::string_view bytes);

    int fd_ = -1;
    std::string target_;
    std::string temporary_;
    std::string pending_;
    bool failed_ = false;
    int writeErrno_ = 0;
    bool inPlace_ = false;  // the old file is written through
};

// Writes the bytes to a new file of a unique name in the same folder
// (created exclusively), gives it the old file's permissions, and renames
// it over path, as SaveStream does (an old file the user may not write is
// refused; one with other names or another owner is written through). A
// path that is a symbolic link saves to the file it names. On failure the
// old file stays as it was and no new file is left; errno tells why.
[[nodiscard]] PLATFORM_API FileError saveFile(const std::string &path, std::string_view bytes,
                                              SaveSync sync = SaveSync::Yes);

}  // namespace platform
