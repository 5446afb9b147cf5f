/*
 * Writes and reads a compact little-endian archive of integers, strings, counts and object tags
 * held in memory. The writer appends to a growing buffer; the reader moves a position through a
 * caller's bytes, which must stay alive as long as the reader. Both number classes and objects
 * with the same rule, so a reader must ask for values in exactly the order they were written, or
 * later class references no longer match. Bad input ends in an ArchiveError with the offset.
 */
#include "platform/archive.h"

#include <algorithm>

namespace platform {

namespace {

// Several marks share the value 0xFFFF: it starts a new class where a tag is expected, and
// announces a wider number in a count or a string length. The position in the archive tells them
// apart.
constexpr std::uint16_t NullTag = 0x0000;
constexpr std::uint16_t NewClassTag = 0xFFFF;
constexpr std::uint16_t ClassTag = 0x8000;
constexpr std::uint16_t BigIndexTag = 0x7FFF;
constexpr std::uint32_t BigClassTag = 0x80000000;
constexpr std::uint16_t WordEscape = 0xFFFF;
constexpr std::uint8_t ByteEscape = 0xFF;
constexpr std::uint16_t WideStringMark = 0xFFFE;

// Both helpers always throw, so code after a failed check can rely on the value it checked.
[[noreturn]] void badFormat(std::size_t offset, const std::string &what)
{
    throw ArchiveError(ArchiveError::Kind::BadFormat, what + " at offset " + std::to_string(offset));
}

[[noreturn]] void endOfData(std::size_t offset, const std::string &what)
{
    throw ArchiveError(ArchiveError::Kind::EndOfData,
                       "the archive ends inside " + what + " at offset " + std::to_string(offset));
}

}  // namespace

// --- Writer ------------------------------------------------------------------

void ArchiveWriter::writeByte(std::uint8_t value) { bytes_.push_back(value); }

// The low byte goes first: 0x1234 is written as 34 12. writeDword keeps the order by writing its
// low word first.
void ArchiveWriter::writeWord(std::uint16_t value)
{
    writeByte(static_cast<std::uint8_t>(value));
    writeByte(static_cast<std::uint8_t>(value >> 8));
}

void ArchiveWriter::writeDword(std::uint32_t value)
{
    writeWord(static_cast<std::uint16_t>(value));
    writeWord(static_cast<std::uint16_t>(value >> 16));
}

void ArchiveWriter::writeString(std::string_view text)
{
    const std::size_t length = text.size();
    if (length > 0xFFFFFFFFu)
        throw ArchiveError(ArchiveError::Kind::BadFormat,
                           "a string of " + std::to_string(length) + " bytes does not fit the archive");
    // The shortest form that fits is used: 254 is the byte FE, 255 is FF and the word 0x00FF, and
    // 0xFFFE is FF, the word 0xFFFF and a double word. 0xFFFE may not stand as a plain word,
    // because the reader takes it for the mark of a wide-character string.
    if (length < ByteEscape) {
        writeByte(static_cast<std::uint8_t>(length));
    } else {
        writeByte(ByteEscape);
        if (length < WideStringMark) {
            writeWord(static_cast<std::uint16_t>(length));
        } else {
            writeWord(WordEscape);
            writeDword(static_cast<std::uint32_t>(length));
        }
    }
    bytes_.insert(bytes_.end(), text.begin(), text.end());
}

void ArchiveWriter::writeCount(std::size_t count)
{
    if (count > 0xFFFFFFFFu)
        throw ArchiveError(ArchiveError::Kind::BadFormat,
                           "a count of " + std::to_string(count) + " does not fit the archive");
    // 0xFFFF itself needs the long form, since as a plain word it is the escape: 65534 takes two
    // bytes and 65535 takes six.
    if (count < WordEscape) {
        writeWord(static_cast<std::uint16_t>(count));
    } else {
        writeWord(WordEscape);
        writeDword(static_cast<std::uint32_t>(count));
    }
}

// The top bit of the tag says that it names a class, and the short form moves that bit to the top
// of a word: index 5 becomes 0x8005. Index 0x7FFF must use the long form, as 0x8000 | 0x7FFF would
// read as NewClassTag.
void ArchiveWriter::writeIndexTag(std::uint32_t tag)
{
    const std::uint32_t index = tag & ~BigClassTag;
    if (index < BigIndexTag) {
        writeWord(static_cast<std::uint16_t>(index | ((tag & BigClassTag) ? ClassTag : 0)));
    } else {
        writeWord(BigIndexTag);
        writeDword(tag);
    }
}

void ArchiveWriter::writeObjectTag(std::string_view className, std::uint16_t schema)
{
    // Checked before anything is written, so a refused name leaves the buffer and the numbering
    // unchanged.
    if (className.empty() || className.size() > MaxArchiveClassName)
        throw std::invalid_argument("archive class names have 1 to 63 characters");
    auto known =
        std::find_if(classes_.begin(), classes_.end(), [&](const ClassEntry &c) { return c.name == className; });
    if (known != classes_.end()) {
        // A known class is written as its index alone; the schema goes out only with the first
        // object of the class.
        writeIndexTag(BigClassTag | known->index);
    } else {
        writeWord(NewClassTag);
        writeWord(schema);
        writeWord(static_cast<std::uint16_t>(className.size()));
        bytes_.insert(bytes_.end(), className.begin(), className.end());
        // The class takes an index and the object after it takes the next. Two objects of one
        // class use 1 for the class, 2 and 3 for the objects; a second class then gets 4 and its
        // object 5.
        classes_.push_back({std::string(className), nextIndex_++});
    }
    ++nextIndex_;  // the object's own index
}

// A null tag takes no index, and the reader likewise leaves its counter alone.
void ArchiveWriter::writeNullTag() { writeWord(NullTag); }

// --- Reader ------------------------------------------------------------------

std::span<const std::uint8_t> ArchiveReader::take(std::size_t count, const char *what)
{
    // The check comes before the position moves, so a failed read of a single piece leaves the
    // reader where it was. The result is a view into the caller's bytes, not a copy.
    if (count > remaining())
        endOfData(pos_, what);
    auto taken = bytes_.subspan(pos_, count);
    pos_ += count;
    return taken;
}

std::uint8_t ArchiveReader::readByte() { return take(1, "a byte")[0]; }

std::uint16_t ArchiveReader::readWord()
{
    auto b = take(2, "a word");
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t ArchiveReader::readDword()
{
    auto b = take(4, "a double word");
    // Each byte is widened to an unsigned 32-bit value before the shift; a byte of 0x80 or more
    // shifted by 24 as an int would reach the sign bit.
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}

std::string ArchiveReader::readString()
{
    // Errors name the start of the length field rather than the place where reading stopped.
    const std::size_t start = pos_;
    std::size_t length = readByte();
    if (length == ByteEscape) {
        length = readWord();
        // The wide-character mark is recognised only in the word after the byte escape and is
        // tested before the length is used.
        if (length == WideStringMark)
            badFormat(start, "a wide-character string");
        if (length == WordEscape)
            length = readDword();
    }
    // Compared with the bytes left before the string is built, so a damaged length cannot cause a
    // huge allocation.
    if (length > remaining())
        endOfData(start, "a string of " + std::to_string(length) + " bytes");
    auto text = take(length, "a string");
    return std::string(text.begin(), text.end());
}

std::size_t ArchiveReader::readCount(std::size_t minElementSize)
{
    const std::size_t start = pos_;
    std::size_t count = readWord();
    if (count == WordEscape)
        count = readDword();
    // Dividing the bytes left avoids the overflow that count * minElementSize could have. With 10
    // bytes left and elements of 4, a count of 2 passes and 3 is refused. A minElementSize of 0
    // turns the check off.
    if (minElementSize != 0 && count > remaining() / minElementSize)
        endOfData(start, "a list of " + std::to_string(count) + " elements");
    return count;
}

// Mirrors writeObjectTag and must advance nextIndex_ in the same way. If it throws, the position
// stays after the parts already read, so the read cannot simply be repeated.
bool ArchiveReader::readObjectTag(std::string_view className, std::uint16_t schema)
{
    const std::size_t start = pos_;
    const std::uint16_t tag = readWord();
    if (tag == NullTag)
        return false;

    // Must be tested before the index forms, because 0xFFFF also has the class bit set.
    if (tag == NewClassTag) {
        const std::uint16_t readSchema = readWord();
        const std::uint16_t length = readWord();
        // The length is limited before the name is taken. A length of 0 passes here and fails the
        // name comparison unless an empty name is expected.
        if (length > MaxArchiveClassName)
            badFormat(start, "a class name of " + std::to_string(length) + " characters");
        auto name = take(length, "a class name");
        const std::string found(name.begin(), name.end());
        if (found != className)
            badFormat(start, "class \"" + found + "\" where \"" + std::string(className) + "\" belongs");
        if (readSchema != schema)
            badFormat(start,
                      "class \"" + found + "\" of schema " + std::to_string(readSchema) + " (expected " +
                          std::to_string(schema) + ")");
        // One index for the class and one for its object, as in the writer.
        classes_.push_back({nextIndex_++, found});
        ++nextIndex_;
        return true;
    }

    // Brings both forms to one layout with the class flag in bit 31: the word 0x8005 becomes
    // 0x80000005, and the long form already holds it that way. Without the flag the tag points to
    // an object, which is refused.
    std::uint32_t full = tag == BigIndexTag ? readDword() : (std::uint32_t(tag & ClassTag) << 16) | (tag & ~ClassTag);
    if ((full & BigClassTag) == 0)
        badFormat(start, "a reference to an earlier object");
    const std::uint32_t index = full & ~BigClassTag;
    auto known = std::find_if(classes_.begin(), classes_.end(), [&](const ClassEntry &c) { return c.index == index; });
    if (known == classes_.end())
        badFormat(start, "an unknown class index " + std::to_string(index));
    // A known index is not enough: it must stand for the class the caller expects at this place.
    if (known->name != className)
        badFormat(start, "class \"" + known->name + "\" where \"" + std::string(className) + "\" belongs");
    // Only the object takes an index here, since the class got its own when it was first named.
    ++nextIndex_;
    return true;
}

}  // namespace platform
