#include "plover51/debug/memval.h"

#include "plover51/debug/record_version.h"

namespace plover51 {

namespace {

constexpr int LastBitNumber = 15;

[[noreturn]] void refuse(std::size_t offset, const std::string &what)
{
    throw platform::ArchiveError(platform::ArchiveError::Kind::BadFormat,
                                 "a watch " + what + " at offset " + std::to_string(offset));
}

}  // namespace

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
    if (pages_ != nullptr)
        pages_->AddRef(space_, address_);
}

MEMVAL::~MEMVAL()
{
    if (pages_ != nullptr)
        pages_->Release(space_, address_);
}

void MEMVAL::SetValue(std::uint16_t v)
{
    previousValue_ = value_;
    value_ = v;
}

void MEMVAL::Serialize(platform::ArchiveWriter &archive) const
{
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
    const std::size_t bitOffset = archive.position();
    const auto bitNumber = static_cast<std::int32_t>(archive.readDword());
    const std::size_t spaceOffset = archive.position();
    const auto space = static_cast<std::int32_t>(archive.readDword());
    if (bitNumber < -1 || bitNumber > LastBitNumber)
        refuse(bitOffset, "of bit number " + std::to_string(bitNumber));
    if (space < 0 || space >= MemorySpaceCount)
        refuse(spaceOffset, "in memory space " + std::to_string(space));
    return std::make_unique<MEMVAL>(pages, space, std::move(name), address, std::move(registerName), bitNumber,
                                    bitAddress, width);
}

void writeWatchList(platform::ArchiveWriter &archive, const WatchList &list) { writeRecordList(archive, list); }

WatchList readWatchList(platform::ArchiveReader &archive, MemoryPages *pages)
{
    return readRecordList<MEMVAL>(archive, [pages](platform::ArchiveReader &a) { return MEMVAL::Load(a, pages); });
}

}  // namespace plover51
