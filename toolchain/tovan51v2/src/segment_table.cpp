/*
 * Keeps the segments in a vector where slot plus one is the index AddSegment gives out, finds them
 * by name with only ASCII letters compared without case, and sets their sizes from the location
 * counters.
 */
#include "segment_table.h"

namespace tovan51v2 {

namespace {

bool equalNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

}  // namespace

int SegmentTable::FindSegment(std::string_view name) const
{
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (equalNoCase(slots_[i].name, name))
            return static_cast<int>(i);
    return -1;
}

bool SegmentTable::AddSegment(SegmentRecord record)
{
    // Names are not compared here, so a caller that wants them unique must ask FindSegment first.
    // Appending may move the records, which ends references obtained from byIndex.
    if (count() >= MaxSegments)
        return false;
    record.index = count() + 1;
    slots_.push_back(std::move(record));
    return true;
}

void SegmentTable::SetSizesFromCounters()
{
    for (SegmentRecord &s : slots_)
        s.size = s.locationCounter > s.highWater ? s.locationCounter : s.highWater;
}

}  // namespace tovan51v2
