#pragma once
// The version word that every record of the main IDE's files begins with,
// and the refusal of a record written in another version.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace plover51 {

// Written first by the project file, the settings database and each of
// their breakpoint and watch records. The program writes no other.
inline constexpr std::uint32_t ProjectFileVersion = 411;

// A record of a version this program does not read. what() is "Bad version";
// the record's class and version tell the rest.
class BadVersionError : public std::runtime_error {
public:
    BadVersionError(std::string_view record, std::uint32_t version);
    const std::string &record() const { return record_; }
    std::uint32_t version() const { return version_; }
    // "a CBreakpoint record of version 410", for a report.
    std::string description() const;

private:
    std::string record_;
    std::uint32_t version_;
};

}  // namespace plover51
