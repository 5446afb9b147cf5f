#pragma once
// A watched memory value: an SFR or SFR bit of the SFR list, or a user's
// watch (a byte, a two-byte word or a bit in any space). It keeps its value
// and the value before the last refresh, and references its memory page in
// the debugger's page caches while it exists.

#include "plover51/debug/record_list.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace plover51 {

// The debugger's memory spaces.
enum MemorySpace : int { CodeSpace = 0, XDataSpace = 1, IDataSpace = 2, SfrSpace = 3 };
inline constexpr int MemorySpaceCount = 4;

// The page caches as watched values use them: one reference on the page of
// an address in a space, given back when the value goes. The caches outlive
// every value that references them.
class MemoryPages {
public:
    virtual ~MemoryPages() = default;
    virtual void AddRef(int space, std::uint16_t address) = 0;
    virtual void Release(int space, std::uint16_t address) = 0;
};

class MEMVAL {
public:
    static constexpr std::string_view ClassName = "MEMVAL";
    static constexpr std::uint16_t Schema = 0;
    // Version, two empty names, two words and three double words.
    static constexpr std::size_t MinArchiveSize = 4 + 1 + 1 + 2 + 2 + 4 + 4 + 4;
    // Value and previous value of a new or loaded record.
    static constexpr std::uint16_t InitialValue = 255;

    // pages may be null (no caches: nothing is referenced). bitNumber is
    // -1 for a byte or word, width 0 for one byte and nonzero for two.
    MEMVAL(MemoryPages *pages, int space, std::string name, std::uint16_t address, std::string registerName,
           int bitNumber, std::uint16_t bitAddress, int width);
    ~MEMVAL();
    MEMVAL(const MEMVAL &) = delete;
    MEMVAL &operator=(const MEMVAL &) = delete;

    const std::string &name() const { return name_; }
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

    // The record after its tag: version, name, register name, address, bit
    // address, width, bit number, memory space.
    void Serialize(platform::ArchiveWriter &archive) const;
    // Throws BadVersionError for a version other than 411 (nothing defines a
    // later layout), and ArchiveError for bytes that end, or name a memory
    // space or bit number that does not exist.
    static std::unique_ptr<MEMVAL> Load(platform::ArchiveReader &archive, MemoryPages *pages);

private:
    MemoryPages *pages_;
    std::string name_;
    std::string registerName_;
    std::uint16_t address_;
    std::uint16_t bitAddress_;
    std::uint16_t value_ = InitialValue;
    std::uint16_t previousValue_ = InitialValue;
    int width_;
    int bitNumber_;
    int space_;
};

using WatchList = RecordList<MEMVAL>;

void writeWatchList(platform::ArchiveWriter &archive, const WatchList &list);
WatchList readWatchList(platform::ArchiveReader &archive, MemoryPages *pages);

}  // namespace plover51
