#pragma once
// The pace of the test boards' simulated programs: a 12 MHz 8051 takes about
// a million steps a second, so a thousand per millisecond keeps a program
// near that pace.

#include <chrono>

namespace testtools {

inline constexpr int kStepsPerSlice = 1000;
inline constexpr auto kSlice = std::chrono::milliseconds(1);

}  // namespace testtools
