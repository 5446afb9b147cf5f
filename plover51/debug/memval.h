#pragma once
// A watched memory value: an SFR or SFR bit of the SFR list, or a user's
// watch (a byte, a two-byte word or a bit in any space). It keeps its value
// and the value before the last refresh, and references its memory page in
// the debugger's page caches while it exists.

#include "plover51/debug/record_list.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace plover51 {

// The debugger's memory spaces.
enum MemorySpace : int { CodeSpace = 0, XDataSpace = 1, IDataSpace = 2, SfrSpace = 3 };
inline constexpr int MemorySpaceCount = 4;

// The page caches as watched values use them: one reference on the page of
// an address in a space, given back when the value goes; the bytes read and
// written through the pages. The caches outlive every value that references
// them.
class MemoryPages {
public:
    virtual ~MemoryPages() = default;
    virtual void AddRef(int space, std::uint16_t address) = 0;
    virtual void Release(int space, std::uint16_t address) = 0;
    // False when no byte could be had: the page is not referenced, the
    // application closes, or the target did not answer. Pages that only
    // count references have no bytes.
    virtual bool ReadByte(int space, std::uint16_t address, std::uint8_t &byte)
    {
        (void)space, (void)address, (void)byte;
        return false;
    }
    virtual void WriteByte(int space, std::uint16_t address, std::uint8_t byte)
    {
        (void)space, (void)address, (void)byte;
    }
    // Every page of the space is fetched again on its next read.
    virtual void Invalidate(int space) { (void)space; }
    virtual bool IsClosing() const { return false; }
    // A board call waits for its answer with window messages running: while
    // one is underway, what would read the target again waits for its end.
    virtual bool BoardCallUnderway() const { return false; }
    // Runs then once no board call is underway (at once when none is).
    virtual void AfterBoardCall(std::function<void()> then) { then(); }
};

// Whether a byte (width 0) or word at the address lies in the space: the
// internal data and SFR spaces have one page, and a word's high byte must
// follow in the same space.
bool IsWatchAddressInSpace(int space, std::uint16_t address, int width);

class MEMVAL {
public:
    static constexpr std::string_view ClassName = "MEMVAL";
    static constexpr std::uint16_t Schema = 0;
    // Version, two empty names, two words and three double words.
    static constexpr std::size_t MinArchiveSize = 4 + 1 + 1 + 2 + 2 + 4 + 4 + 4;
    // Value and previous value of a new or loaded record: held, never
    // shown or compared, until the value is read from the target.
    static constexpr std::uint16_t InitialValue = 255;

    // pages may be null (no caches: nothing is referenced). bitNumber is
    // -1 for a byte or word, width 0 for one byte and nonzero for two.
    MEMVAL(MemoryPages *pages, int space, std::string name, std::uint16_t address, std::string registerName,
           int bitNumber, std::uint16_t bitAddress, int width);
    ~MEMVAL();
    MEMVAL(const MEMVAL &) = delete;
    MEMVAL &operator=(const MEMVAL &) = delete;

    const std::string &name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // The SFR a bit belongs to when it was given as register and bit.
    const std::string &registerName() const { return registerName_; }
    std::uint16_t address() const { return address_; }
    // The bit's own address when it was given that way, else 0.
    std::uint16_t bitAddress() const { return bitAddress_; }
    int width() const { return width_; }
    int bitNumber() const { return bitNumber_; }
    int space() const { return space_; }
    std::uint16_t value() const { return value_; }
    std::uint16_t previousValue() const { return previousValue_; }
    // previous value := value; value := v.
    void SetValue(std::uint16_t v);
    // previous value := value; the bit set or cleared. A byte or word is
    // left alone.
    void SetBit(bool on);

    bool IsBit() const { return bitNumber_ >= 0; }
    bool IsWord() const { return width_ != 0; }
    // The value came from the target (or the user); the previous one too.
    bool IsValueKnown() const { return valueKnown_; }
    bool IsPreviousKnown() const { return previousKnown_; }
    // Read since the target last ran (since the last MarkStale).
    bool IsCurrent() const { return current_; }
    // For a bit, that bit changed; else the value. Only known values
    // compare: a first reading changes nothing.
    bool Changed() const;
    // The bit of the value or previous value; -1 for a byte or word.
    int BitValue() const;
    int PreviousBitValue() const;

    // Every page of the record's space is fetched again on the next read,
    // and the record is no longer current.
    void MarkStale();
    // previous value := value; value := the byte at the address, for a word
    // plus 256 times the next byte; unknown (0) when it cannot be read.
    // Nothing while the application closes.
    void Refresh();
    // The low byte to the address, for a word the high byte to the next.
    void WriteBack();

    // "0x1234", "0x12", "0x93" (bit address), "P1.3" (register and bit),
    // "D 0x20.5" (a bit by space, address and number).
    std::string AddressText() const;
    // A bit's value, else the value: hexadecimal "0x%04X" for a word and
    // "0x%02X" otherwise, or decimal; empty while it is not known.
    std::string ValueText(bool hex) const;
    std::string PreviousValueText(bool hex) const;

    // The record after its tag: version, name, register name, address, bit
    // address, width, bit number, memory space.
    void Serialize(platform::ArchiveWriter &archive) const;
    // Throws BadVersionError for a version other than 411 (nothing defines a
    // later layout), and ArchiveError for bytes that end, or name a memory
    // space, bit number or address that does not exist.
    static std::unique_ptr<MEMVAL> Load(platform::ArchiveReader &archive, MemoryPages *pages);

private:
    // The pages the record spans: one, or two for a word across a page end.
    void forEachPage(void (MemoryPages::*f)(int, std::uint16_t));
    std::string valueText(std::uint16_t value, int bit, bool hex) const;

    MemoryPages *pages_;
    std::string name_;
    std::string registerName_;
    std::uint16_t address_;
    std::uint16_t bitAddress_;
    std::uint16_t value_ = InitialValue;
    std::uint16_t previousValue_ = InitialValue;
    bool valueKnown_ = false;
    bool previousKnown_ = false;
    bool current_ = false;
    int width_;
    int bitNumber_;
    int space_;
};

using WatchList = RecordList<MEMVAL>;

void writeWatchList(platform::ArchiveWriter &archive, const WatchList &list);
WatchList readWatchList(platform::ArchiveReader &archive, MemoryPages *pages);

}  // namespace plover51
