/*
 * Finds a module's segment by its id field and turns an offset within that segment into a final
 * address, which is meaningful once placement has set the bases.
 */
#include "module.h"

namespace trellis {

const Segment *Module::segmentWithId(std::uint8_t id) const
{
    for (const auto &segment : segments)
        if (segment.id == id)
            return &segment;
    return nullptr;
}

bool locate(const Module &module, std::uint8_t segmentId, std::uint32_t offset, std::uint32_t &address)
{
    if (segmentId == 0) {
        address = offset;
        return true;
    }
    const Segment *segment = module.segmentWithId(segmentId);
    // On failure address keeps the caller's value.
    if (!segment)
        return false;
    address = segment->base + offset;
    return true;
}

}  // namespace trellis
