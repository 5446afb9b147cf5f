#pragma once
// The object archive of the suite's settings database and project files:
// the byte layout of the class library the files were first written with.
//
// Little-endian integers. A count is a WORD, or the WORD 0xFFFF and a DWORD.
// A string is its length (a BYTE below 255; else 0xFF and a WORD below
// 0xFFFE; else 0xFF, the WORD 0xFFFF and a DWORD) and then its bytes. An
// object is preceded by a tag: 0x0000 for none; 0xFFFF, the class's WORD
// schema, the WORD length of its name and the name, for the first object of
// a class; 0x8000 | index for a class already named. One counter numbers
// classes and objects from 1 as they appear; an index of 0x7FFF or more is
// written as the WORD 0x7FFF and the DWORD 0x80000000 | index.
//
// The writer and reader work on byte buffers: callers read and save the
// files. The reader checks every count and length against the bytes left
// before it allocates anything, and refuses what these files never hold (a
// reference back to an earlier object, a class or schema other than the one
// expected, a class name over 63 characters, a wide-character string).

#include "platform/export.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class PLATFORM_API ArchiveError : public std::runtime_error {
public:
    enum class Kind {
        EndOfData,  // the bytes end before the value (a cut file)
        BadFormat,  // the bytes cannot be what the file holds
    };
    ArchiveError(Kind kind, const std::string &what) : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }
    bool endOfData() const { return kind_ == Kind::EndOfData; }

private:
    Kind kind_;
};

// Longest class name the format holds.
inline constexpr std::size_t MaxArchiveClassName = 63;

class PLATFORM_API ArchiveWriter {
public:
    void writeByte(std::uint8_t value);
    void writeWord(std::uint16_t value);
    void writeDword(std::uint32_t value);
    void writeString(std::string_view text);
    void writeCount(std::size_t count);
    // The tag before an object of the class: the class itself the first
    // time, its index afterwards. The object takes the next index.
    void writeObjectTag(std::string_view className, std::uint16_t schema);
    void writeNullTag();

    const std::vector<std::uint8_t> &bytes() const { return bytes_; }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    struct ClassEntry {
        std::string name;
        std::uint32_t index;
    };
    void writeIndexTag(std::uint32_t tag);

    std::vector<std::uint8_t> bytes_;
    std::vector<ClassEntry> classes_;
    std::uint32_t nextIndex_ = 1;
};

class PLATFORM_API ArchiveReader {
public:
    explicit ArchiveReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t readByte();
    std::uint16_t readWord();
    std::uint32_t readDword();
    std::string readString();
    // A count of elements of at least minElementSize bytes each; a count
    // that the bytes left cannot hold is refused.
    std::size_t readCount(std::size_t minElementSize = 1);
    // The tag before an object that must be of the named class and schema:
    // true when the object follows, false for the null tag.
    bool readObjectTag(std::string_view className, std::uint16_t schema);

    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    bool atEnd() const { return pos_ == bytes_.size(); }

private:
    std::span<const std::uint8_t> take(std::size_t count, const char *what);

    struct ClassEntry {
        std::uint32_t index;
        std::string name;
    };

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    std::vector<ClassEntry> classes_;
    std::uint32_t nextIndex_ = 1;
};

}  // namespace platform
