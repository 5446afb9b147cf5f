// Assembling a generated 30 000-line program: Tovan51 through its export,
// side by side with as31 on the same program in its own dialect. The
// counter "vs_as31" is Tovan51's time divided by as31's (below 1: faster).

#include "toolchain/tovan51/tovan51.h"

#include "child_process.h"
#include "program_generator.h"
#include "tests/support/scratch_dir.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using tovan51::testing::GeneratedProgram;
using tovan51::testing::GeneratorOptions;

struct Workspace {
    Workspace()
    {
        GeneratorOptions options;
        options.statements = 20000;
        options.commentEvery = 2;  // 30 000 lines with the comments
        options.gaps = false;      // all of it fits the 64 KB code space
        GeneratedProgram program = tovan51::testing::generateProgram(51, options);
        scratch.write("prog.asm", program.ours);
        scratch.write("prog_as31.asm", program.as31);
    }

    suite_test::ScratchDir scratch;
    const fs::path &folder = scratch.path();
};

Workspace &workspace()
{
    static Workspace instance;
    return instance;
}

int ignore(const char *) { return 0; }

double tovan51Seconds()
{
    const std::string source = (workspace().folder / "prog.asm").string();
    auto start = std::chrono::steady_clock::now();
    int result = Tovan51v1Assemble(0, source.c_str(), ignore);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (result != 0)
        return -1;
    return took.count();
}

double as31Seconds()
{
    auto start = std::chrono::steady_clock::now();
    auto run = tovan51::testing::runChild({SUITE_TOOL_AS31, "-Fhex", "prog_as31.asm"}, workspace().folder.string());
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (run.exitCode != 0)
        return -1;
    return took.count();
}

// Times one assembler per iteration; a failed run ends the benchmark.
void timeRuns(benchmark::State &state, double (*assemble)(), const char *failure)
{
    for (auto _ : state) {
        double seconds = assemble();
        if (seconds < 0) {
            state.SkipWithError(failure);
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_Tovan51(benchmark::State &state)
{
    timeRuns(state, tovan51Seconds, "the program did not assemble");
    state.counters["lines"] = 30006;
}
BENCHMARK(BM_Tovan51)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_As31(benchmark::State &state) { timeRuns(state, as31Seconds, "as31 did not assemble the program"); }
BENCHMARK(BM_As31)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Tovan51VsAs31(benchmark::State &state)
{
    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        double a = tovan51Seconds();
        double b = as31Seconds();
        if (a < 0 || b < 0) {
            state.SkipWithError("an assembler failed");
            return;
        }
        ours += a;
        theirs += b;
        state.SetIterationTime(a);
    }
    state.counters["vs_as31"] = theirs > 0 ? ours / theirs : 0;
}
BENCHMARK(BM_Tovan51VsAs31)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
