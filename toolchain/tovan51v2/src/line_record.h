#pragma once
// The line records a pass makes, one per statement plus one per operand the
// linker must patch. After the last pass they are the only input of the
// object writer, the hex writer, the error file and the listing.

#include "value_types.h"

#include "platform/large_blocks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace tovan51v2 {

// The segment current when a record was made: an absolute segment, a
// relocatable memory space, or none (after END).
enum class SegmentWord : std::uint8_t { None, CSeg, XSeg, DSeg, ISeg, BSeg, Code, XData, Data, IData, Bit };

bool isAbsoluteWord(SegmentWord word);
// The memory space of a word other than None.
SegmentType spaceOfWord(SegmentWord word);
SegmentWord absoluteWord(SegmentType space);
SegmentWord relocatableWord(SegmentType space);

// 1, 2, 3: an instruction of that many bytes.
inline constexpr int KIND_DATA = 128;   // DB, DW, DS
inline constexpr int KIND_CHECK = 129;  // missing END, a name twice in an EXTRN/PUBLIC list
inline constexpr int KIND_LABEL = 130;
inline constexpr int KIND_DEFINITION = 131;   // EQU SET BIT DATA IDATA XDATA CODE
inline constexpr int KIND_SWITCH = 132;       // ORG, absolute segment switch, RSEG
inline constexpr int KIND_DECLARATION = 133;  // END, SEGMENT, PUBLIC
inline constexpr int KIND_DBIT = 134;
inline constexpr int KIND_SYNTAX = 143;
inline constexpr int KIND_RELOCATION = 144;  // + the relocation kind

// Relocation kinds: the REF TYPE of the object module's fixups.
inline constexpr int REL_LOW = 0;       // 8-bit direct or immediate operand
inline constexpr int REL_BYTE = 1;      // DB item
inline constexpr int REL_RELATIVE = 2;  // 8-bit displacement
inline constexpr int REL_WORD = 4;      // 16 bits, high byte first
inline constexpr int REL_BLOCK = 5;     // 11-bit address of ACALL/AJMP
inline constexpr int REL_BIT = 7;       // bit selector whose byte is relocatable or external

// The bytes of a data record. Nearly every record has none: they hold one
// pointer, not a whole vector.
class DataBytes {
public:
    DataBytes() = default;
    DataBytes(const DataBytes &other) { *this = other; }
    DataBytes(DataBytes &&) noexcept = default;
    DataBytes &operator=(const DataBytes &other)
    {
        if (this != &other)
            bytes_ = other.bytes_ ? std::make_unique<std::vector<std::uint8_t>>(*other.bytes_) : nullptr;
        return *this;
    }
    DataBytes &operator=(DataBytes &&) noexcept = default;
    DataBytes &operator=(std::vector<std::uint8_t> bytes)
    {
        bytes_ = bytes.empty() ? nullptr : std::make_unique<std::vector<std::uint8_t>>(std::move(bytes));
        return *this;
    }
    void assign(std::size_t count, std::uint8_t fill) { *this = std::vector<std::uint8_t>(count, fill); }

    std::size_t size() const { return bytes_ ? bytes_->size() : 0; }
    bool empty() const { return size() == 0; }
    const std::uint8_t *begin() const { return bytes_ ? bytes_->data() : nullptr; }
    const std::uint8_t *end() const { return begin() + size(); }
    operator std::span<const std::uint8_t>() const { return {begin(), size()}; }
    friend bool operator==(const DataBytes &a, const std::vector<std::uint8_t> &b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::unique_ptr<std::vector<std::uint8_t>> bytes_;
};

// A program makes one or two a statement: the fields are no wider than
// their values need (kinds up to 151, segment indexes up to 255).
struct LineRecord {
    DataBytes data;  // the bytes of a data record (all of them)
    int line = 0;                    // 0-based line of the expanded source
    int address = 0;                 // location counter; for a relocation the byte to patch
    std::uint32_t errorMask = 0;
    std::uint16_t segmentIndex = 0;  // 0 absolute, else the relocatable segment's index
    std::uint8_t kind = 0;
    SegmentWord segmentWord = SegmentWord::None;
    // Instruction bytes; a data record's byte count (8 bits); a DBIT's bit
    // count; a relocation's operand (value high byte first, segment or
    // external number, type high byte first).
    std::array<std::uint8_t, 5> bytes{};

    bool isInstruction() const { return kind >= 1 && kind <= 127; }
    bool isRelocation() const { return kind >= KIND_RELOCATION && kind <= KIND_RELOCATION + 7; }
    int relocationKind() const { return kind - KIND_RELOCATION; }
    // The code space: the absolute code segment or a relocatable CODE one.
    bool inCodeSpace() const { return segmentWord == SegmentWord::CSeg || segmentWord == SegmentWord::Code; }

    // The bytes a writer puts in the code image: an instruction's or a data record's.
    std::vector<std::uint8_t> codeBytes() const;
    // The same bytes where the record holds them.
    std::span<const std::uint8_t> codeSpan() const
    {
        if (isInstruction())
            return std::span<const std::uint8_t>(bytes.data(), kind <= 3 ? static_cast<std::size_t>(kind) : 3);
        if (kind == KIND_DATA)
            return data;
        return {};
    }

    // The operand of a relocation record.
    int operandValue() const { return (bytes[0] << 8) | bytes[1]; }
    int operandSegment() const { return bytes[2]; }
    int operandType() const { return (bytes[3] << 8) | bytes[4]; }
};

using LineList = std::vector<LineRecord, platform::LargeBlockAllocator<LineRecord>>;

// The messages of the set bits, in bit order, joined by ", ".
std::string errorMessages(std::uint32_t mask);

// True when the list is empty, or no record lies in a relocatable segment
// and none is a relocation.
bool IsAbsolute(const LineList &lines);

}  // namespace tovan51v2
