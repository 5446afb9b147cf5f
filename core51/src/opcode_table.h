#pragma once
// The instruction handlers, one per opcode: each performs the instruction at
// the program counter, moves the counter and returns its machine cycles.

#include "core51/core51.h"

#include <array>
#include <cstdint>

namespace core51 {

using OpcodeHandler = int (*)(Core &, std::uint8_t);
extern const std::array<OpcodeHandler, 256> OpcodeTable;

}  // namespace core51
