// The instruction core as a program (drive-core51 running to a breakpoint)
// against s51 on the same loop, each less its own start-up and loading (a
// run that loads the program and stops at once), the two taken in turn:
// how many times s51's speed the core runs. Then the core's own speed in
// this process, for following changes to it.
#include "bench/aims.h"
#include "bench/loop_program.h"
#include "bench/s51_timing.h"
#include "core51/core51.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using namespace suite::bench;

void Core51VsS51(benchmark::State &state)
{
    const S51Program s51(loopProgram(kSimulatorRounds), kLoopEnd);
    const Command run{{DRIVE_CORE51, "--break", "10", s51.hexFile()}, "", ""};
    const Command load{{DRIVE_CORE51, "--steps", "0", s51.hexFile()}, "", ""};
    const auto ours = [&] {
        const ProcessTime r = timeProcess(run);
        const ProcessTime l = timeProcess(load);
        return r.exitCode == 0 && l.exitCode == 0 ? r.cpu - l.cpu : -1.0;
    };
    for (auto _ : state) {
        const Pairs pairs = alternate(ours, [&] { return s51.runSeconds(); });
        if (!pairs.error.empty()) {
            state.SkipWithError(pairs.error.c_str());
            return;
        }
        reportAim(state, {"8051 core (drive-core51), speed", "s51", Bound::AtLeast, 35}, speedRatios(pairs));
        state.counters["MIPS"] = loopInstructions(kSimulatorRounds) / median(pairs.ours) / 1e6;
        state.counters["s51_MIPS"] = loopInstructions(kSimulatorRounds) / median(pairs.peer) / 1e6;
    }
}
BENCHMARK(Core51VsS51)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Core51Loop(benchmark::State &state)
{
    std::vector<std::uint8_t> code(core51::kMemorySize), xram(core51::kMemorySize);
    std::vector<std::uint32_t> counts(core51::kMemorySize);
    const auto program = loopProgram(10);
    std::copy(program.begin(), program.end(), code.begin());
    core51::Host host;
    core51::Core cpu({code.data(), xram.data(), counts.data()}, host);
    cpu.SetBreakpointBit(kLoopEnd);
    std::int64_t instructions = 0;
    for (auto _ : state) {
        cpu.ResetCpu();
        instructions += cpu.Run(1 << 30);
    }
    if (cpu.state().pc != kLoopEnd)
        state.SkipWithError("the loop did not end");
    state.counters["MIPS"] = benchmark::Counter(static_cast<double>(instructions) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Core51Loop)->Unit(benchmark::kMillisecond);

}  // namespace
