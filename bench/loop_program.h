#pragma once
// The free-running program the simulator benchmarks time: R2 rounds of
// 256 x 256 passes through ADD, XRL, INC DPTR and DJNZ, then SJMP $ at
// 0010H, where a run ends at a breakpoint.

#include <cstdint>
#include <vector>

namespace suite::bench {

inline constexpr int kLoopEnd = 0x10;
// The rounds the simulator benchmarks run, each side: about 10 million
// instructions, so that a start-up's noise is small beside a run.
inline constexpr int kSimulatorRounds = 40;

inline std::vector<std::uint8_t> loopProgram(int rounds)
{
    return {0x7A, static_cast<std::uint8_t>(rounds),  // MOV R2,#rounds
            0x79, 0x00,                               // outer: MOV R1,#0
            0x78, 0x00,                               // mid: MOV R0,#0
            0x28,                                     // inner: ADD A,R0
            0x64, 0x55,                               // XRL A,#55H
            0xA3,                                     // INC DPTR
            0xD8, 0xFA,                               // DJNZ R0,inner
            0xD9, 0xF6,                               // DJNZ R1,mid
            0xDA, 0xF2,                               // DJNZ R2,outer
            0x80, 0xFE};                              // SJMP $
}

// Instructions executed from 0000H until the program stands at 0010H.
inline double loopInstructions(int rounds) { return 1.0 + rounds * (2.0 + 256.0 * (2.0 + 256.0 * 4.0)); }

}  // namespace suite::bench
