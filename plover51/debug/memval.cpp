/*
 * Keeps one watched byte, two-byte word or bit of target memory together with its value before the
 * last change. Construction takes a reference on the page or pages the record spans and
 * destruction gives the same ones back. Refresh and WriteBack move bytes through those pages,
 * while SetValue and SetBit change the held value alone until WriteBack is called. Load checks the
 * bit number, space and address before it builds a record, because shifts and page lookups rely on
 * them.
 */
#include "plover51/debug/memval.h"

#include "plover51/debug/record_version.h"

#include <cstdio>

namespace plover51 {

namespace {

// A held value has 16 bits, so a higher bit number would select nothing in it.
constexpr int LastBitNumber = 15;

[[noreturn]] void refuse(std::size_t offset, const std::string &what)
{
    throw platform::ArchiveError(platform::ArchiveError::Kind::BadFormat,
                                 "a watch " + what + " at offset " + std::to_string(offset));
}

constexpr std::uint32_t PageSize = 256;

// A page of code or external data; one page of internal data or SFRs.
std::uint32_t spaceSize(int space) { return space == CodeSpace || space == XDataSpace ? 0x10000 : PageSize; }

std::string format(const char *pattern, auto... args)
{
    // snprintf cuts what does not fit, so a very long register name comes out shortened in
    // AddressText.
    char text[96];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

}  // namespace

bool IsWatchAddressInSpace(int space, std::uint16_t address, int width)
{
    if (space < 0 || space >= MemorySpaceCount)
        return false;
    // The sum is made in 32 bits so that a word at 0xFFFF gives 0x10000 and fails instead of
    // wrapping to 0. In internal data a byte at 0xFF passes, but a word there needs address 256
    // and is refused.
    const std::uint32_t last = std::uint32_t{address} + (width != 0 ? 1 : 0);
    return last < spaceSize(space);
}

MEMVAL::MEMVAL(MemoryPages *pages, int space, std::string name, std::uint16_t address, std::string registerName,
               int bitNumber, std::uint16_t bitAddress, int width)
    : pages_(pages),
      name_(std::move(name)),
      registerName_(std::move(registerName)),
      address_(address),
      bitAddress_(bitAddress),
      width_(width),
      bitNumber_(bitNumber),
      space_(space)
{
    forEachPage(&MemoryPages::AddRef);
}

MEMVAL::~MEMVAL() { forEachPage(&MemoryPages::Release); }

void MEMVAL::forEachPage(void (MemoryPages::*f)(int, std::uint16_t))
{
    if (pages_ == nullptr)
        return;
    (pages_->*f)(space_, address_);
    // A word at 0x12FF has its high byte at 0x1300, the start of the next page, so that page is
    // referenced as well; at 0x1234 both bytes share one page.
    const std::uint32_t high = std::uint32_t{address_} + 1;
    if (IsWord() && high <= 0xFFFF && high % PageSize == 0)
        (pages_->*f)(space_, static_cast<std::uint16_t>(high));
}

void MEMVAL::SetValue(std::uint16_t v)
{
    previousValue_ = value_;
    previousKnown_ = valueKnown_;
    value_ = v;
    valueKnown_ = true;
}

void MEMVAL::SetBit(bool on)
{
    if (!IsBit())
        return;
    // Unlike SetValue, this leaves valueKnown_ as it was, since one bit tells nothing of the
    // others. Setting bit 3 of 0x21 gives 0x29.
    previousValue_ = value_;
    previousKnown_ = valueKnown_;
    const auto mask = static_cast<std::uint16_t>(1u << bitNumber_);
    value_ = on ? value_ | mask : value_ & ~mask;
}

bool MEMVAL::Changed() const
{
    if (!valueKnown_ || !previousKnown_)
        return false;
    // A watch on bit 0 does not count as changed when its byte goes from 0x21 to 0x23.
    return IsBit() ? BitValue() != PreviousBitValue() : value_ != previousValue_;
}

int MEMVAL::BitValue() const { return IsBit() ? (value_ >> bitNumber_) & 1 : -1; }

int MEMVAL::PreviousBitValue() const { return IsBit() ? (previousValue_ >> bitNumber_) & 1 : -1; }

void MEMVAL::MarkStale()
{
    // The held value stays, so the last reading can still be shown until the next Refresh.
    current_ = false;
    if (pages_ != nullptr)
        pages_->Invalidate(space_);
}

void MEMVAL::Refresh()
{
    if (pages_ == nullptr || pages_->IsClosing())
        return;
    previousValue_ = value_;
    previousKnown_ = valueKnown_;
    std::uint8_t byte = 0;
    valueKnown_ = pages_->ReadByte(space_, address_, byte);
    value_ = valueKnown_ ? byte : 0;
    // Bytes 0x34 and then 0x12 give 0x1234. A word is known only when both reads succeed, and one
    // at 0xFFFF has no second byte to read.
    if (IsWord() && address_ < 0xFFFF) {
        const bool high = pages_->ReadByte(space_, static_cast<std::uint16_t>(address_ + 1), byte);
        if (high)
            value_ = static_cast<std::uint16_t>(value_ + byte * 256);
        valueKnown_ = valueKnown_ && high;
    }
    current_ = valueKnown_;
}

void MEMVAL::WriteBack()
{
    if (pages_ == nullptr)
        return;
    pages_->WriteByte(space_, address_, static_cast<std::uint8_t>(value_ & 0xFF));
    if (IsWord() && address_ < 0xFFFF)
        pages_->WriteByte(space_, static_cast<std::uint16_t>(address_ + 1), static_cast<std::uint8_t>(value_ >> 8));
}

std::string MEMVAL::AddressText() const
{
    if (!IsBit())
        return format(address_ >= 256 ? "0x%04X" : "0x%02X", unsigned{address_});
    // A bit address of 0 means none was given, so the text falls back to register and bit, then to
    // space, address and number.
    if (bitAddress_ != 0)
        return format("0x%02X", unsigned{bitAddress_});
    if (!registerName_.empty())
        return format("%s.%d", registerName_.c_str(), bitNumber_);
    static constexpr char Letters[MemorySpaceCount] = {'C', 'D', 'I', 'S'};
    const char letter = space_ >= 0 && space_ < MemorySpaceCount ? Letters[space_] : '?';
    return format(address_ >= 256 ? "%c 0x%04X.%d" : "%c 0x%02X.%d", letter, unsigned{address_}, bitNumber_);
}

std::string MEMVAL::valueText(std::uint16_t value, int bit, bool hex) const
{
    const unsigned shown = IsBit() ? static_cast<unsigned>(bit) : value;
    if (!hex)
        return format("%u", shown);
    return format(IsWord() ? "0x%04X" : "0x%02X", shown);
}

std::string MEMVAL::ValueText(bool hex) const { return valueKnown_ ? valueText(value_, BitValue(), hex) : ""; }

std::string MEMVAL::PreviousValueText(bool hex) const
{
    return previousKnown_ ? valueText(previousValue_, PreviousBitValue(), hex) : "";
}

void MEMVAL::Serialize(platform::ArchiveWriter &archive) const
{
    // Load reads these fields back in the same order. A bit number of -1 goes out as 0xFFFFFFFF
    // and returns to -1 through the signed cast there.
    archive.writeDword(ProjectFileVersion);
    archive.writeString(name_);
    archive.writeString(registerName_);
    archive.writeWord(address_);
    archive.writeWord(bitAddress_);
    archive.writeDword(static_cast<std::uint32_t>(width_));
    archive.writeDword(static_cast<std::uint32_t>(bitNumber_));
    archive.writeDword(static_cast<std::uint32_t>(space_));
}

std::unique_ptr<MEMVAL> MEMVAL::Load(platform::ArchiveReader &archive, MemoryPages *pages)
{
    const std::uint32_t version = archive.readDword();
    if (version != ProjectFileVersion)
        throw BadVersionError(ClassName, version);
    std::string name = archive.readString();
    std::string registerName = archive.readString();
    const std::uint16_t address = archive.readWord();
    const std::uint16_t bitAddress = archive.readWord();
    const auto width = static_cast<std::int32_t>(archive.readDword());
    // Taken before the read, so that a refusal names the offset where the field begins.
    const std::size_t bitOffset = archive.position();
    const auto bitNumber = static_cast<std::int32_t>(archive.readDword());
    const std::size_t spaceOffset = archive.position();
    const auto space = static_cast<std::int32_t>(archive.readDword());
    if (bitNumber < -1 || bitNumber > LastBitNumber)
        refuse(bitOffset, "of bit number " + std::to_string(bitNumber));
    if (space < 0 || space >= MemorySpaceCount)
        refuse(spaceOffset, "in memory space " + std::to_string(space));
    if (!IsWatchAddressInSpace(space, address, width))
        refuse(spaceOffset, "at address " + std::to_string(address) + " outside memory space " + std::to_string(space));
    // Built only after the checks, since the constructor references pages at once.
    return std::make_unique<MEMVAL>(pages, space, std::move(name), address, std::move(registerName), bitNumber,
                                    bitAddress, width);
}

void writeWatchList(platform::ArchiveWriter &archive, const WatchList &list) { writeRecordList(archive, list); }

WatchList readWatchList(platform::ArchiveReader &archive, MemoryPages *pages)
{
    return readRecordList<MEMVAL>(archive, [pages](platform::ArchiveReader &a) { return MEMVAL::Load(a, pages); });
}

}  // namespace plover51
