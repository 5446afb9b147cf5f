// A free run of the loop inside a debug session on the simulated chip (Run
// to Breakpoint, the stop report handled by the session) in this process's
// processor time, against s51 running the same loop to the same breakpoint
// as a whole process less its start-up, the two taken in turn: how many
// times s51's speed the debug run reaches. While the chip runs, the UI
// thread keeps handling its messages and reading memory as the debug
// windows do; the longest such answer is reported beside the speed.
#include "bench/aims.h"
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
#include <thread>
#include <vector>

namespace {

using namespace plover51;
using namespace suite::bench;

constexpr int kDone = kLoopEnd;
constexpr platform::WindowHandle kFrame = 0x51;
constexpr unsigned kStopped = 1313;

void SessionRunVsS51(benchmark::State &state)
{
    const S51Program s51(loopProgram(kSimulatorRounds), kDone);
    platform::RecordingRouter router;
    router.setHandler([](const platform::Message &) { return std::intptr_t{0}; });
    VIREO8031_Create();
    VIREO8031_RegisterNotify(kFrame, kStopped, 1314);
    VIREO8031_Init();
    if (VIREO8031_ReadHexFile(s51.hexFile().c_str()) != VIREO8031_HEX_LOADED) {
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

    double longestAnswer = 0;
    const auto run = [&] {
        host.stateValue = NoSession;
        router.clear();
        session.StartDebugSession();
        const double begin = processCpuClock();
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
        const double seconds = processCpuClock() - begin;
        if ((host.sessionValue.stopPc & 0xFFFF) != kDone || host.stateValue != Paused)
            return -1.0;
        return seconds;
    };
    for (auto _ : state) {
        const Pairs pairs = alternate(run, [&] { return s51.runSeconds(); });
        if (!pairs.error.empty()) {
            state.SkipWithError(pairs.error.c_str());
            break;
        }
        reportAim(state, {"main IDE debug run (vireo8031), speed", "s51", Bound::AtLeast, 30}, speedRatios(pairs));
        state.counters["MIPS"] = loopInstructions(kSimulatorRounds) / median(pairs.ours) / 1e6;
        state.counters["s51_MIPS"] = loopInstructions(kSimulatorRounds) / median(pairs.peer) / 1e6;
        state.counters["longest_answer_ms"] = longestAnswer;
    }
    VIREO8031_Destroy();
}
BENCHMARK(SessionRunVsS51)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
