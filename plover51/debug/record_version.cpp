/*
 * Keeps the class and version of a refused record beside the fixed message, and words them for
 * reports.
 */
#include "plover51/debug/record_version.h"

namespace plover51 {

BadVersionError::BadVersionError(std::string_view record, std::uint32_t version)
    : std::runtime_error("Bad version"), record_(record), version_(version)
{
}

std::string BadVersionError::description() const
{
    return "a " + record_ + " record of version " + std::to_string(version_);
}

}  // namespace plover51
