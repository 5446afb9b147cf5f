#pragma once
// The code image of one segment as runs of contiguous bytes, each with the
// relocations that patch it: the content and fixup records of the object
// module.

#include "line_record.h"

#include <cstdint>
#include <vector>

namespace tovan51v2 {

struct CodeRun {
    int start = 0;
    std::vector<std::uint8_t> bytes;
    std::vector<const LineRecord *> relocations;  // in list order

    int end() const { return start + static_cast<int>(bytes.size()); }
};

// The runs of the code-space records of one segment (index 0: the absolute
// code), in list order. A record that does not continue the open run starts
// a new one; records without bytes neither open nor end a run, so no run
// is empty. A run never grows past maxBytes (whole records only). Each
// relocation goes to the run that holds the byte it patches, the latest
// such run when code was placed twice.
std::vector<CodeRun> CollectCodeRuns(const LineList &lines, int segmentIndex, std::size_t maxBytes);
// The same for the segments 0 to segments - 1 at once, in one pass over the
// list: a module with hundreds of segments would pass over it for each.
std::vector<std::vector<CodeRun>> CollectCodeRunsOfSegments(const LineList &lines, std::size_t segments,
                                                            std::size_t maxBytes);

// Marks every code-space record of the absolute code whose bytes land on
// bytes placed by an earlier record with the overlap error (counting one
// error each); the number marked.
int MarkOverlappingCode(LineList &lines);

}  // namespace tovan51v2
