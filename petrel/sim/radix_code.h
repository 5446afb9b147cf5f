// The display radix codes of the simulator views and watches, one byte each.
#pragma once

#include <cstdint>

namespace petrel {

enum RadixCode : std::uint8_t {
    RadixDefault = 0,  // the default radix (itself 0: decimal)
    RadixDecimal = 1,
    RadixHexadecimal = 2,
    RadixAscii = 3,
    RadixBinary = 4
};

}  // namespace petrel
