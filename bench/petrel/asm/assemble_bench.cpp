// Assembling a generated 30 000-line program with the stand-alone IDE's
// assembler, in one run (both passes, into a simulator session, with the
// listing and hex files), side by side with as31 on the same program in
// its own dialect. The counter "vs_as31" is our time divided by as31's
// (below 1: faster).

#include "petrel/asm/assembler.h"
#include "petrel/sim/simulator.h"

#include "child_process.h"
#include "program_generator.h"
#include "tests/support/scratch_dir.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class NoOutput final : public petrel::AssemblerOutput {
public:
    void Clear() override {}
    void AddLine(std::string_view) override {}
};

struct Workspace {
    Workspace()
    {
        tovan51::testing::GeneratorOptions options;
        options.dialect = tovan51::testing::Dialect::Petrel;
        options.statements = 20000;
        options.commentEvery = 2;  // 30 000 lines with the comments
        options.gaps = false;      // all of it fits the 64 KB code space
        const tovan51::testing::GeneratedProgram program = tovan51::testing::generateProgram(51, options);
        scratch.write("prog.a51", program.ours);
        scratch.write("prog_as31.asm", program.as31);
    }
    suite_test::ScratchDir scratch;
    const fs::path &folder = scratch.path();
    std::unique_ptr<petrel::CSimulator> session = std::make_unique<petrel::CSimulator>();
    NoOutput output;
    petrel::CAssembler assembler{*session, output};
};

Workspace &workspace()
{
    static Workspace instance;
    return instance;
}

double ourSeconds()
{
    Workspace &w = workspace();
    const auto start = std::chrono::steady_clock::now();
    w.assembler.Start((w.folder / "prog.a51").string(), petrel::OutputSwitches{});
    while (w.assembler.Step(INT_MAX)) {}
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return w.assembler.GetErrorCount() == 0 ? took.count() : -1;
}

double as31Seconds()
{
    const auto start = std::chrono::steady_clock::now();
    const auto run =
        tovan51::testing::runChild({SUITE_TOOL_AS31, "-Fhex", "prog_as31.asm"}, workspace().folder.string());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return run.exitCode == 0 ? took.count() : -1;
}

// Times one assembler per iteration; a failed run ends the benchmark.
void timeRuns(benchmark::State &state, double (*assemble)(), const char *failure)
{
    for (auto _ : state) {
        const double seconds = assemble();
        if (seconds < 0) {
            state.SkipWithError(failure);
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_PetrelAssembler(benchmark::State &state)
{
    timeRuns(state, ourSeconds, "the program did not assemble");
    state.counters["lines"] = 30006;
}
BENCHMARK(BM_PetrelAssembler)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_As31(benchmark::State &state) { timeRuns(state, as31Seconds, "as31 did not assemble the program"); }
BENCHMARK(BM_As31)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PetrelAssemblerVsAs31(benchmark::State &state)
{
    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        const double a = ourSeconds();
        const double b = as31Seconds();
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
BENCHMARK(BM_PetrelAssemblerVsAs31)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
