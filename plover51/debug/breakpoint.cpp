/*
 * Writes and reads a breakpoint's archive record in the fixed order version, file, line, and
 * passes whole lists to the record helpers; the code address and the mark are not written, so a
 * loaded breakpoint starts with neither.
 */
#include "plover51/debug/breakpoint.h"

#include "plover51/debug/record_version.h"

namespace plover51 {

void CBreakpoint::Serialize(platform::ArchiveWriter &archive) const
{
    archive.writeDword(ProjectFileVersion);
    archive.writeString(file_);
    archive.writeDword(static_cast<std::uint32_t>(line_));
}

std::unique_ptr<CBreakpoint> CBreakpoint::Load(platform::ArchiveReader &archive)
{
    const std::uint32_t version = archive.readDword();
    // Checked before the other fields, whose layout is known for this version only.
    if (version != ProjectFileVersion)
        throw BadVersionError(ClassName, version);
    std::string file = archive.readString();
    // Undoes the cast in Serialize: -1 is written as 0xFFFFFFFF and comes back as -1.
    const auto line = static_cast<std::int32_t>(archive.readDword());
    return std::make_unique<CBreakpoint>(std::move(file), line);
}

void writeBreakpointList(platform::ArchiveWriter &archive, const BreakpointList &list)
{
    writeRecordList(archive, list);
}

BreakpointList readBreakpointList(platform::ArchiveReader &archive)
{
    return readRecordList<CBreakpoint>(archive, &CBreakpoint::Load);
}

}  // namespace plover51
