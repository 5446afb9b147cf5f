#pragma once
// A breakpoint: a source line of a module. Its code address comes from the
// address-to-line map of the last build when the breakpoint is applied; the
// archive keeps only the file and the line.

#include "plover51/debug/record_list.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plover51 {

class CBreakpoint {
public:
    static constexpr std::string_view ClassName = "CBreakpoint";
    static constexpr std::uint16_t Schema = 0;
    // Version, an empty file name and the line.
    static constexpr std::size_t MinArchiveSize = 4 + 1 + 4;

    CBreakpoint(std::string file, int line, std::optional<std::uint32_t> codeAddress = std::nullopt)
        : file_(std::move(file)), line_(line), codeAddress_(codeAddress)
    {
    }

    // The source file's full path.
    const std::string &file() const { return file_; }
    // As the map and the source views count lines.
    int line() const { return line_; }
    void setLine(int line) { line_ = line; }
    // The mark of the line in its open source, which follows the line as
    // the text is edited; 0 while none is shown. Not stored.
    int markId() const { return markId_; }
    void setMarkId(int id) { markId_ = id; }
    // Where the breakpoint was set; none until it is applied.
    std::optional<std::uint32_t> codeAddress() const { return codeAddress_; }
    void setCodeAddress(std::optional<std::uint32_t> address) { codeAddress_ = address; }

    // The record after its tag: version, file, line.
    void Serialize(platform::ArchiveWriter &archive) const;
    // Throws BadVersionError for a version other than 411 and ArchiveError
    // for bytes that end or cannot be a record.
    static std::unique_ptr<CBreakpoint> Load(platform::ArchiveReader &archive);

private:
    std::string file_;
    int line_;
    std::optional<std::uint32_t> codeAddress_;
    int markId_ = 0;
};

using BreakpointList = RecordList<CBreakpoint>;

void writeBreakpointList(platform::ArchiveWriter &archive, const BreakpointList &list);
BreakpointList readBreakpointList(platform::ArchiveReader &archive);

}  // namespace plover51
