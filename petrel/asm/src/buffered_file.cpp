#include "petrel/asm/buffered_file.h"

#include "platform/files.h"

#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace petrel {
namespace {

// The first LF, CR or NUL in [p, stop), or stop: eight bytes a step, since
// every source byte passes here twice (once a pass).
const char *lineStop(const char *p, const char *stop)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    // High bit of each zero byte; bytes above the first zero may be marked
    // wrongly, the lowest mark is exact.
    const auto zeros = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
    if constexpr (std::endian::native == std::endian::little) {
        while (stop - p >= 8) {
            std::uint64_t v;
            std::memcpy(&v, p, sizeof v);
            const std::uint64_t marks = zeros(v) | zeros(v ^ (kOnes * '\n')) | zeros(v ^ (kOnes * '\r'));
            if (marks != 0)
                return p + std::countr_zero(marks) / 8;
            p += 8;
        }
    }
    while (p < stop && *p != '\n' && *p != '\r' && *p != '\0')
        ++p;
    return p;
}

}  // namespace

CBufferedFile::~CBufferedFile() { Close(); }

bool CBufferedFile::Open(const std::string &path)
{
    Close();
    file_ = platform::openForReading(path);
    if (!file_)
        return false;
    // Read in blocks of our own.
    std::setvbuf(file_.get(), nullptr, _IONBF, 0);
    struct stat info {};
    size_ = 0;
    if (::fstat(::fileno(file_.get()), &info) == 0) {
        device_ = static_cast<std::uint64_t>(info.st_dev);
        inode_ = static_cast<std::uint64_t>(info.st_ino);
        size_ = static_cast<std::uint64_t>(info.st_size);
    }
    if (!buffer_)
        buffer_ = std::make_unique<char[]>(kBufferSize);
    index_ = count_ = 0;
    before_ = 0;
    ended_ = false;
    Fill();
    return true;
}

void CBufferedFile::Close()
{
    file_.close();
    index_ = count_ = 0;
    before_ = 0;
    ended_ = true;
}

bool CBufferedFile::Fill()
{
    before_ += count_;
    index_ = 0;
    count_ = file_ ? std::fread(buffer_.get(), 1, kBufferSize, file_.get()) : 0;
    ended_ = count_ == 0;
    return !ended_;
}

bool CBufferedFile::AtEnd() { return index_ >= count_ && (ended_ || !Fill()); }

void CBufferedFile::Rewind()
{
    if (!file_)
        return;
    std::rewind(file_.get());
    before_ = count_ = 0;
    Fill();
}

int CBufferedFile::NextByte()
{
    if (AtEnd())
        return -1;
    return static_cast<unsigned char>(buffer_[index_++]);
}

bool CBufferedFile::ReadLine(std::string &line)
{
    line.clear();
    tooLong_ = false;
    if (AtEnd())
        return false;
    bool cut = false;  // a NUL or the length ended the text
    for (;;) {
        if (index_ >= count_ && !Fill())
            return true;  // the last line has no end
        const char *start = buffer_.get() + index_;
        const char *stop = buffer_.get() + count_;
        const char *p = lineStop(start, stop);
        if (!cut) {
            const std::size_t taken = std::min(static_cast<std::size_t>(p - start), kMaxLineLength - line.size());
            line.append(start, taken);
            tooLong_ = cut = start + taken != p;
        }
        index_ += static_cast<std::size_t>(p - start);
        if (p == stop)
            continue;
        ++index_;
        if (*p == '\0') {
            cut = true;
            continue;
        }
        if (*p == '\r') {
            // CR LF is one line end, even across a refill.
            if (index_ < count_ || Fill()) {
                if (buffer_[index_] == '\n')
                    ++index_;
            }
        }
        return true;
    }
}

bool CBufferedFile::SameFileAs(const CBufferedFile &other) const
{
    return IsOpen() && other.IsOpen() && device_ == other.device_ && inode_ == other.inode_;
}

}  // namespace petrel
