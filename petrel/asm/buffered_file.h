// A source file read a line at a time through a 32 KB buffer, so a file of
// any size costs only the buffer and the current line. The assembler reads
// its sources and includes with it, Find in Files the files it searches.
//
//   CBufferedFile file;
//   if (file.Open(path))
//       for (std::string line; file.ReadLine(line);) ...
//
// A line ends at CR LF, LF or a lone CR; the end is not part of the line. A
// NUL ends a line's text (the rest of that line is skipped), and so does the
// 65536th character, so that a file without line ends cannot fill the
// memory. Only a regular file opens: a folder, a device or a FIFO is refused
// at once.
#pragma once

#include "platform/files.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace petrel {

class CBufferedFile {
public:
    static constexpr std::size_t kBufferSize = 32768;
    static constexpr std::size_t kMaxLineLength = 65536;

    CBufferedFile() = default;
    ~CBufferedFile();
    CBufferedFile(const CBufferedFile &) = delete;
    CBufferedFile &operator=(const CBufferedFile &) = delete;

    // Opens the file and fills the first block; false when it cannot be read.
    bool Open(const std::string &path);
    void Close();
    bool IsOpen() const { return file_.isOpen(); }
    // Nothing was read at all, or every byte has been taken.
    bool AtEnd();
    // Back to the first byte.
    void Rewind();
    // The next byte, or -1 at the end.
    int NextByte();
    // The next line into `line` (its end cut); false at the end of the file.
    bool ReadLine(std::string &line);
    // The last line read was longer than kMaxLineLength: its rest is lost.
    bool LineTooLong() const { return tooLong_; }
    // Whether two open files are the same file on disk.
    bool SameFileAs(const CBufferedFile &other) const;
    // The file's size in bytes when it was opened.
    std::uint64_t Size() const { return size_; }
    // How many bytes have been taken.
    std::uint64_t Position() const { return before_ + index_; }

private:
    bool Fill();

    platform::FileHandle file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t index_ = 0;  // next byte in the buffer
    std::size_t count_ = 0;  // bytes in the buffer
    bool ended_ = false;     // the last fill read nothing
    bool tooLong_ = false;
    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
    std::uint64_t size_ = 0;
    std::uint64_t before_ = 0;  // bytes read before the buffer's
};

}  // namespace petrel
