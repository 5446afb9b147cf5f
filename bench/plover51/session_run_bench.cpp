// A free run of about 50 million instructions inside a debug session on the
// simulated chip: Run to Breakpoint, the stop report handled by the
// session, against s51 running the same program once to the same
// breakpoint. While the chip runs, the UI thread keeps handling its
// messages and reading memory as the debug windows do; the longest such
// answer is reported beside the speed.
#include "bench/loop_program.h"
#include "bench/s51_timing.h"
#include "interfaces/vireo8031/vireo8031.h"
#include "platform/recording_router.h"
#include "plover51/debug/breakpoints.h"
#include "plover51/debug/target_link.h"
#include "tests/plover51/debug/recording_host.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <thread>
#include <vector>

namespace {

using namespace plover51;

constexpr int kRounds = 190;
const std::vector<std::uint8_t> kCode = suite::bench::loopProgram(kRounds);
constexpr int kDone = suite::bench::kLoopEnd;
const double kInstructions = suite::bench::loopInstructions(kRounds);
constexpr platform::WindowHandle kFrame = 0x51;
constexpr unsigned kStopped = 1313;

double cpuSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void BM_SessionRunBesideS51(benchmark::State &state)
{
    const suite::bench::S51Timing s51 = suite::bench::timeS51Run(kCode, kDone);
    if (!s51.error.empty() || s51.seconds <= 0) {
        state.SkipWithError(s51.error.empty() ? "s51 took no time" : s51.error.c_str());
        return;
    }
    const suite_test::ScratchDir scratch;
    scratch.write("loop.hex", suite::s51::intelHexText(kCode));

    platform::RecordingRouter router;
    router.setHandler([](const platform::Message &) { return std::intptr_t{0}; });
    VIREO8031_Create();
    VIREO8031_RegisterNotify(kFrame, kStopped, 1314);
    VIREO8031_Init();
    if (VIREO8031_ReadHexFile(scratch.file("loop.hex").c_str()) != VIREO8031_HEX_LOADED) {
        state.SkipWithError("the program did not load");
        return;
    }
    debugtest::RecordingHost host;
    host.entry = 0;
    BreakpointList list;
    Breakpoints breakpoints(BreakpointContext{DebugTarget{}, [&list]() -> BreakpointList & { return list; },
                                              [] { return std::string(); }, nullptr});
    LiveTargetLink link(breakpoints);
    DebugSessionControl session(host, link);
    VIREO8031_AddBP(kDone);

    double seconds = 0;
    double longestAnswer = 0;
    for (auto _ : state) {
        host.stateValue = NoSession;
        router.clear();
        session.StartDebugSession();
        const double begin = cpuSeconds();
        session.Run(RunCommand::RunToBreakpoint);
        while (router.posted(kStopped).empty()) {
            const auto asked = std::chrono::steady_clock::now();
            platform::pumpMessages();
            benchmark::DoNotOptimize(VIREO8031_GetIDataMem(0x30));
            const std::chrono::duration<double, std::milli> answer = std::chrono::steady_clock::now() - asked;
            longestAnswer = std::max(longestAnswer, answer.count());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        session.OnTargetStopped(router.posted(kStopped).front().wParam);
        const double run = cpuSeconds() - begin;
        state.SetIterationTime(run);
        seconds += run;
        if ((host.sessionValue.stopPc & 0xFFFF) != kDone || host.stateValue != Paused)
            state.SkipWithError("the run did not end at its breakpoint");
    }
    VIREO8031_Destroy();
    const double mips = kInstructions * static_cast<double>(state.iterations()) / seconds / 1e6;
    const double s51Mips = kInstructions / s51.seconds / 1e6;
    state.counters["instructions"] = kInstructions;
    state.counters["MIPS"] = mips;
    state.counters["s51_MIPS"] = s51Mips;
    state.counters["times_s51"] = mips / s51Mips;
    state.counters["longest_answer_ms"] = longestAnswer;
}
BENCHMARK(BM_SessionRunBesideS51)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
