// Which source line an output line names: the assembler's messages
// ("Error: %s (%d): ...", "Warning: %s (%d): ...") and the Find in Files
// hits ("%s (%d): ...").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace petrel {

struct SourceReference {
    std::string path;
    int line = 0;  // as the line names it, from 1
};

// The file and line an output line names; nothing when it names none or a
// line below 1. The file name runs up to the first " (" that digits and
// "):" follow, so a name may itself hold parentheses.
std::optional<SourceReference> ParseSourceReference(std::string_view line);

}  // namespace petrel
