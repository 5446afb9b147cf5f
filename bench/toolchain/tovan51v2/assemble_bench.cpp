// Assembling a generated 30 000-line absolute program through the exports
// (preprocessing, two passes, object module and hex file), side by side
// with as31 on the same program; and the assembly of the preprocessed copy
// alone. The counter "vs_as31" is Tovan51v2's time divided by as31's
// (below 1: faster).
#include "toolchain/tovan51v2/tovan51v2.h"

#include "omf_builder.h"
#include "program_generator.h"
#include "run_program.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

using namespace trellis::testing;

namespace {

constexpr int Pages = 25;
constexpr int StatementsPerPage = 600;

// Each page of 2 KB holds one generated block, so that every ACALL and AJMP
// reaches; every statement is followed by a comment line.
std::string program(bool as31)
{
    std::string text;
    for (int page = 0; page < Pages; ++page) {
        char origin[32];
        std::snprintf(origin, sizeof origin, as31 ? "\t.org 0%04Xh\n" : "CSEG AT 0%04Xh\n", page * 0x800);
        text += origin;
        tovan51v2::test::ProgramGenerator generator(unsigned(page + 1), "P" + std::to_string(page) + "_");
        int n = 0;
        for (const std::string &line : generator.program(StatementsPerPage))
            text += line + "\n; statement " + std::to_string(n++) + " of page " + std::to_string(page) + "\n";
    }
    return text + (as31 ? "\t.end\n" : "END\n");
}

struct Inputs {
    TempDir dir;
    double as31Seconds = 0;
    bool same = false;

    Inputs()
    {
        std::ofstream(dir.path("ours.asm")) << program(false);
        std::ofstream(dir.path("theirs.asm")) << program(true);
        std::vector<double> runs;
        for (int r = 0; r < 5; ++r) {
            const auto start = std::chrono::steady_clock::now();
            runProgram({SUITE_TOOL_AS31, "-Fhex", "theirs.asm"}, dir.path(""));
            runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(runs.begin(), runs.end());
        as31Seconds = runs[runs.size() / 2];
    }
};

Inputs &inputs()
{
    static Inputs in;
    return in;
}

void Tovan51v2Assemble30000Lines(benchmark::State &state)
{
    Inputs &in = inputs();
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(in.dir.path(""));
    Tovan51GenerateFiles(0);
    Tovan51GenerateDebugInfo(0);
    int errors = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        errors += Tovan51PreprocessAndAssemble("ours.asm", "", 0);
    const double each =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
    std::filesystem::current_path(previous);
    // The two images must agree for the ratio to mean anything.
    if (errors)
        state.SkipWithError("the assembly failed");
    else if (readHexWithSrecCat(in.dir.path("ours.hex")).bytes != readHexWithSrecCat(in.dir.path("theirs.hex")).bytes)
        state.SkipWithError("the images of the two assemblers differ");
    state.counters["vs_as31"] = each / in.as31Seconds;
}
BENCHMARK(Tovan51v2Assemble30000Lines)->Unit(benchmark::kMillisecond);

// The assembler's own share: the same program, already preprocessed.
void Tovan51v2AssembleExpanded30000Lines(benchmark::State &state)
{
    Inputs &in = inputs();
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(in.dir.path(""));
    Tovan51GenerateFiles(0);
    Tovan51GenerateDebugInfo(0);
    int errors = Tovan51PreprocessAndAssemble("ours.asm", "", 1);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        errors += Tovan51Assemble("ours.xsf");
    const double each =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
    std::filesystem::current_path(previous);
    if (errors)
        state.SkipWithError("the assembly failed");
    state.counters["vs_as31"] = each / in.as31Seconds;
}
BENCHMARK(Tovan51v2AssembleExpanded30000Lines)->Unit(benchmark::kMillisecond);

void As31Assemble30000Lines(benchmark::State &state)
{
    Inputs &in = inputs();
    for (auto _ : state)
        runProgram({SUITE_TOOL_AS31, "-Fhex", "theirs.asm"}, in.dir.path(""));
}
BENCHMARK(As31Assemble30000Lines)->Unit(benchmark::kMillisecond);

}  // namespace
