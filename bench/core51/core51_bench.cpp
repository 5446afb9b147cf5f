// Million instructions per second of the core, and of s51 on the same
// program (its processor time, without its start-up).
#include "bench/loop_program.h"
#include "bench/s51_timing.h"
#include "core51/core51.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using suite::bench::loopProgram;
constexpr int kRounds = 10;
constexpr int kEnd = suite::bench::kLoopEnd;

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
