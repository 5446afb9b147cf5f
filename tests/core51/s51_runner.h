#pragma once
// Runs programs on the reference simulator s51 (8052, internal and external
// RAM zeroed) one step at a time and reads back the state after each step.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace core51::testing {

struct S51Program {
    std::vector<std::uint8_t> code;  // from address 0
    int origin = 0;                  // where the run starts
    int steps = 0;
    std::vector<std::uint16_t> xramProbes;  // external RAM read at the end
};

struct S51Step {
    int pc = 0;
    int cycles = 0;                        // machine cycles of the step
    std::array<std::uint8_t, 256> iram{};  // indirect space 00-FF
    std::array<std::uint8_t, 128> sfr{};   // 80-FF
};

struct S51Run {
    std::vector<S51Step> steps;
    std::vector<std::uint8_t> xram;  // at the probes
};

// All programs in one s51 process. Returns false with a reason when s51
// could not be run or its output was not understood.
bool runS51(const std::vector<S51Program> &programs, std::vector<S51Run> &runs, std::string &error);

}  // namespace core51::testing
