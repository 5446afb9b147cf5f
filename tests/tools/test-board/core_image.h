#pragma once
// The 384-byte core image of the protocol: internal RAM 00-FF in bytes
// 0-255 (80-FF being the indirectly addressed upper half), then the SFRs
// 80-FF in bytes 256-383.

#include "core51/core51.h"

#include <array>
#include <cstdint>
#include <span>

namespace testtools {

std::array<std::uint8_t, 384> readCoreImage(const core51::Core &core);
// Stores the image as it stands, without the side effects of a program's
// writes (no transmission starts, no port is driven); the register bank and
// the parity flag follow the new PSW and accumulator.
void writeCoreImage(core51::Core &core, std::span<const std::uint8_t, 384> image);

}  // namespace testtools
