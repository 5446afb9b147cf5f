#pragma once
// Runs a program on the core in the step grouping that s51 reports and
// compares the two state by state.
//
// s51 counts an interrupt entry as part of the step that raised it, together
// with the first instruction of the handler; the core counts the entry as a
// step of its own. A group here is therefore one instruction, plus entry and
// handler instruction while the next step would enter an interrupt.
// Documented differences that are masked:
// - s51 charges one machine cycle for the hardware call of an interrupt
//   entry, the core two (as the chip does): the group's cycles are compared
//   less one per entry.
// - the parity flag is recomputed only when ACC is written: after a direct
//   write of PSW, P is compared only once both agree again with ACC.
// - s51 clocks a running timer machine cycle by machine cycle inside an
//   instruction and samples count pins with delays of its own; the core
//   advances the timers after each instruction. A timer's count registers
//   and overflow flags are compared once it has stopped (started and stopped
//   by instructions of equal length, both give the same count).

#include "s51_runner.h"

#include <cstdint>
#include <string>
#include <vector>

namespace core51::testing {

struct CoreStep {
    S51Step state;
    int entries = 0;           // interrupt entries in the group
    bool parityStale = false;  // P differs from ACC's parity
};

// Runs the code (placed from address 0, started at origin) for the given
// number of groups. probes
// receives the external RAM addresses that the run left nonzero.
std::vector<CoreStep> runCore(const std::vector<std::uint8_t> &code, int origin, int groups,
                              std::vector<std::uint16_t> &probes, std::vector<std::uint8_t> &probeValues);

// The first difference, or "" when every step agrees.
std::string compareRuns(const std::vector<std::uint8_t> &code, int origin, const std::vector<CoreStep> &ours,
                        const std::vector<std::uint8_t> &ourProbeValues, const S51Run &theirs);

}  // namespace core51::testing
