/*
 * Copies the core's internal memory to and from a flat image, both ways through the same three
 * 128-byte blocks, so the two functions must change together.
 */
#include "core_image.h"

#include <algorithm>

namespace testtools {

std::array<std::uint8_t, 384> readCoreImage(const core51::Core &core)
{
    const core51::CpuState &s = core.state();
    std::array<std::uint8_t, 384> image{};
    std::copy_n(s.direct.begin(), 128, image.begin());
    std::copy_n(s.upperRam.begin(), 128, image.begin() + 128);
    std::copy_n(s.direct.begin() + 128, 128, image.begin() + 256);
    return image;
}

void writeCoreImage(core51::Core &core, std::span<const std::uint8_t, 384> image)
{
    core51::CpuState &s = core.state();
    std::copy_n(image.begin(), 128, s.direct.begin());
    std::copy_n(image.begin() + 128, 128, s.upperRam.begin());
    std::copy_n(image.begin() + 256, 128, s.direct.begin() + 128);
    // Must follow the copies, since both calls work from the PSW and accumulator just stored.
    core.SelectRegisterBank();
    core.UpdateParity();
}

}  // namespace testtools
