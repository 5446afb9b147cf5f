// A free run of the loop through the simulator session, Continue and then
// one RunSlice per idle call as the IDE's idle scheduler makes them, in this
// process's processor time, against s51 running the same loop to the same
// breakpoint as a whole process less its start-up, the two taken in turn:
// how many times s51's speed the free run reaches.
#include "bench/aims.h"
#include "bench/loop_program.h"
#include "bench/s51_timing.h"
#include "petrel/sim/simulator.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using petrel::CSimulator;

// The loop of bench/loop_program.h, a statement a line, so that the
// session counts each statement's runs; it ends at a breakpoint on SJMP $.
struct Statement {
    std::vector<std::uint8_t> bytes;
};
const std::vector<Statement> kProgram = {
    {{0x7A, suite::bench::kSimulatorRounds}},  // MOV R2,#rounds
    {{0x79, 0x00}},                            // outer: MOV R1,#0
    {{0x78, 0x00}},                            // mid: MOV R0,#0
    {{0x28}},                                  // inner: ADD A,R0
    {{0x64, 0x55}},                            // XRL A,#55H
    {{0xA3}},                                  // INC DPTR
    {{0xD8, 0xFA}},                            // DJNZ R0,inner
    {{0xD9, 0xF6}},                            // DJNZ R1,mid
    {{0xDA, 0xF2}},                            // DJNZ R2,outer
    {{0x80, 0xFE}},                            // done: SJMP done
};
constexpr int kDoneLine = 9;
constexpr int kDone = 0x10;
const char *const kPath = "/bench/loop.a51";

std::vector<std::uint8_t> image()
{
    std::vector<std::uint8_t> code;
    for (const Statement &s : kProgram)
        code.insert(code.end(), s.bytes.begin(), s.bytes.end());
    return code;
}

void load(CSimulator &sim)
{
    sim.ClearSourceFiles();
    sim.ClearCode();
    sim.ClearBreakpointBitmap();
    sim.ResetCpu();
    const int file = sim.AddSourceFile(kPath);
    int address = 0;
    for (std::size_t line = 0; line < kProgram.size(); ++line) {
        for (std::uint8_t b : kProgram[line].bytes)
            sim.StoreCode(address++, b, static_cast<int>(line), file);
    }
}

std::uint64_t executed(const CSimulator &sim)
{
    std::uint64_t total = 0;
    for (int a = 0; a <= sim.GetHighestCodeAddress(); ++a)
        total += sim.GetCodeCell(a).count;
    return total;
}

void FreeRunVsS51(benchmark::State &state)
{
    using namespace suite::bench;
    const S51Program s51(image(), kDone);
    if (image() != loopProgram(kSimulatorRounds)) {
        state.SkipWithError("the statements are not the benchmarks' loop");
        return;
    }
    auto sim = std::make_unique<CSimulator>();
    load(*sim);
    sim->ToggleBreakpoint(kPath, kDoneLine);
    const auto run = [&] {
        load(*sim);
        const double begin = processCpuClock();
        sim->Start();
        sim->Continue();
        while (sim->IsRunning()) {
            sim->RunSlice();
            if (sim->HasMessages())
                benchmark::DoNotOptimize(sim->TakeMessages());
        }
        const double seconds = processCpuClock() - begin;
        return sim->Cpu().state().pc == kDone ? seconds : -1.0;
    };
    for (auto _ : state) {
        const Pairs pairs = alternate(run, [&] { return s51.runSeconds(); });
        if (!pairs.error.empty()) {
            state.SkipWithError(pairs.error.c_str());
            return;
        }
        reportAim(state, {"stand-alone IDE free run (petrel), speed", "s51", Bound::AtLeast, 30}, speedRatios(pairs));
        state.counters["instructions"] = static_cast<double>(executed(*sim));
        state.counters["MIPS"] = static_cast<double>(executed(*sim)) / median(pairs.ours) / 1e6;
        state.counters["s51_MIPS"] = static_cast<double>(executed(*sim)) / median(pairs.peer) / 1e6;
    }
}
BENCHMARK(FreeRunVsS51)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
