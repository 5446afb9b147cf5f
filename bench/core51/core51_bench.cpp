// Million instructions per second of the core, and of s51 on the same
// program (its processor time, without its start-up).
#include "bench/s51_timing.h"
#include "core51/core51.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// R2 rounds of 256 x 256 passes through ADD, XRL, INC DPTR and DJNZ, then
// SJMP $ at 0010H.
std::vector<std::uint8_t> loopProgram(int rounds)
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
constexpr int kRounds = 10;
constexpr int kEnd = 0x10;

struct CountingHost : core51::Host {};

void BM_Core51Loop(benchmark::State &state)
{
    std::vector<std::uint8_t> code(core51::kMemorySize), xram(core51::kMemorySize);
    std::vector<std::uint32_t> counts(core51::kMemorySize);
    const auto program = loopProgram(kRounds);
    std::copy(program.begin(), program.end(), code.begin());
    CountingHost host;
    core51::Core cpu({code.data(), xram.data(), counts.data()}, host);
    cpu.SetBreakpointBit(kEnd);
    std::int64_t instructions = 0;
    for (auto _ : state) {
        cpu.ResetCpu();
        instructions += cpu.Run(1 << 30);
    }
    if (cpu.state().pc != kEnd)
        state.SkipWithError("the loop did not end");
    state.counters["MIPS"] = benchmark::Counter(static_cast<double>(instructions) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Core51Loop)->Unit(benchmark::kMillisecond);

void BM_S51Loop(benchmark::State &state)
{
    const auto program = loopProgram(kRounds);
    // Instructions of one run, counted on the core.
    std::vector<std::uint8_t> code(core51::kMemorySize), xram(core51::kMemorySize);
    std::copy(program.begin(), program.end(), code.begin());
    core51::Host quiet;
    core51::Core cpu({code.data(), xram.data(), nullptr}, quiet);
    cpu.SetBreakpointBit(kEnd);
    const int perRun = cpu.Run(1 << 30);

    std::int64_t instructions = 0;
    for (auto _ : state) {
        const suite::bench::S51Timing s51 = suite::bench::timeS51Run(program, kEnd);
        if (!s51.error.empty()) {
            state.SkipWithError(s51.error.c_str());
            break;
        }
        state.SetIterationTime(s51.seconds);
        instructions += perRun;
    }
    state.counters["MIPS"] = benchmark::Counter(static_cast<double>(instructions) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_S51Loop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
