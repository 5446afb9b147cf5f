#pragma once
// The relocatable segments a module declares, in declaration order; the
// 1-based position is the segment's index in symbols, records and the
// object module.

#include "value_types.h"

#include <string>
#include <string_view>
#include <vector>

namespace tovan51v2 {

struct SegmentRecord {
    int base = 0;  // always 0 for the segments this assembler declares
    RelocationType relocation = RelocationType::Unit;
    std::string name;  // as declared
    SegmentType space = SegmentType::Code;
    int index = 0;            // 1-based
    int size = 0;             // set from the location counter after the last pass
    int locationCounter = 0;  // saved while another segment is current
    int highWater = 0;        // the highest location reached in it
};

class SegmentTable {
public:
    static constexpr int MaxSegments = 255;

    // The 0-based slot of the segment of that name (any case), or -1.
    int FindSegment(std::string_view name) const;
    // Appends the record with the next index; false when the table is full.
    bool AddSegment(SegmentRecord record);
    // Each size becomes the highest location the segment reached (an ORG
    // back into a segment does not cut off the code placed above it).
    void SetSizesFromCounters();
    void ClearSegments() { slots_.clear(); }

    int count() const { return static_cast<int>(slots_.size()); }
    // By 1-based index; the index must be valid.
    SegmentRecord &byIndex(int index) { return slots_[static_cast<std::size_t>(index - 1)]; }
    const SegmentRecord &byIndex(int index) const { return slots_[static_cast<std::size_t>(index - 1)]; }
    bool validIndex(int index) const { return index >= 1 && index <= count(); }
    const std::vector<SegmentRecord> &slots() const { return slots_; }

private:
    std::vector<SegmentRecord> slots_;
};

}  // namespace tovan51v2
