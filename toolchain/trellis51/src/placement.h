#pragma once
// Placement of the linked modules' relocatable segments in the five memory
// spaces, pass by pass from the start addresses.

#include "module.h"

#include <array>
#include <cstdint>

namespace trellis {

// Start addresses in memory-space order: CODE, XDATA, DATA, IDATA, BIT.
using StartAddresses = std::array<std::uint32_t, 5>;
constexpr StartAddresses DefaultStartAddresses{0, 0, 0x20, 0x80, 0};

struct PlacementCount {
    int located = 0;
    int total = 0;
};

// Locates every segment a pass reaches and fits, with the segments of the
// same name right after the first one. A segment that would leave its
// memory space, or cross the page or block its relocation type keeps it in,
// is not located. Adds the texts of wrong segment types and of segments
// left unlocated.
PlacementCount placeSegments(Modules &modules, const StartAddresses &starts, Errors &errors);

}  // namespace trellis
