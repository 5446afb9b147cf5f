// A free run of about 50 million instructions through the simulator
// session, Continue and then one RunSlice per idle call as the IDE's idle
// scheduler makes them, against s51 running the same program once to the
// same breakpoint. Reports million instructions per second of both and the
// session's speed as a multiple of s51's.
#include "bench/s51_timing.h"
#include "petrel/sim/simulator.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

namespace {

using petrel::CSimulator;

// R2 rounds of 256 x 256 passes through ADD, XRL, INC DPTR and DJNZ; then
// SJMP $, where the run ends at a breakpoint.
struct Statement {
    std::vector<std::uint8_t> bytes;
};
constexpr int kRounds = 190;  // 262 658 instructions a round
const std::vector<Statement> kProgram = {
    {{0x7A, kRounds}},  // MOV R2,#rounds
    {{0x79, 0x00}},     // outer: MOV R1,#0
    {{0x78, 0x00}},     // mid: MOV R0,#0
    {{0x28}},           // inner: ADD A,R0
    {{0x64, 0x55}},     // XRL A,#55H
    {{0xA3}},           // INC DPTR
    {{0xD8, 0xFA}},     // DJNZ R0,inner
    {{0xD9, 0xF6}},     // DJNZ R1,mid
    {{0xDA, 0xF2}},     // DJNZ R2,outer
    {{0x80, 0xFE}},     // done: SJMP done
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

// Processor time, as s51 measures its own run: a loaded machine slows
// neither side's figure.
double cpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void BM_FreeRunBesideS51(benchmark::State &state)
{
    const suite::bench::S51Timing s51 = suite::bench::timeS51Run(image(), kDone);
    if (!s51.error.empty() || s51.seconds <= 0) {
        state.SkipWithError(s51.error.empty() ? "s51 took no time" : s51.error.c_str());
        return;
    }
    auto sim = std::make_unique<CSimulator>();
    load(*sim);
    sim->ToggleBreakpoint(kPath, kDoneLine);
    std::uint64_t instructions = 0;
    double seconds = 0;
    for (auto _ : state) {
        load(*sim);
        const double begin = cpuSeconds();
        sim->Start();
        sim->Continue();
        while (sim->IsRunning()) {
            sim->RunSlice();
            if (sim->HasMessages())
                benchmark::DoNotOptimize(sim->TakeMessages());
        }
        const double run = cpuSeconds() - begin;
        state.SetIterationTime(run);
        seconds += run;
        if (sim->Cpu().state().pc != kDone)
            state.SkipWithError("the run did not end at its breakpoint");
        instructions += executed(*sim);
    }
    const double mips = static_cast<double>(instructions) / seconds / 1e6;
    const double s51Mips = static_cast<double>(executed(*sim)) / s51.seconds / 1e6;
    state.counters["instructions"] = static_cast<double>(executed(*sim));
    state.counters["MIPS"] = mips;
    state.counters["s51_MIPS"] = s51Mips;
    state.counters["times_s51"] = mips / s51Mips;
}
BENCHMARK(BM_FreeRunBesideS51)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
