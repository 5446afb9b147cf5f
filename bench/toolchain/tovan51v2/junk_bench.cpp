// A 5 MB source of junk ("DB 1 1 1 ...", a syntax error at every item)
// against a valid source of the same size and shape ("DB 1,1,1,..."),
// preprocessing included. Error recovery should cost about what parsing
// costs: the counter "vs_valid" is the junk's time divided by the valid
// source's (near 1).
#include "toolchain/tovan51v2/tovan51v2.h"

#include "omf_builder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

using trellis::testing::TempDir;

namespace {

constexpr std::size_t SourceBytes = 5 * 1024 * 1024;
constexpr int ItemsPerLine = 30;

// Both separators are one character, so the two sources have equal length. A line is 4 + 29 * 2 +
// 1 = 63 bytes; whole lines are appended until the limit is reached, giving 83221 lines or 5242923
// bytes, 43 past SourceBytes.
std::string source(char separator)
{
    std::string line = "DB 1";
    for (int i = 1; i < ItemsPerLine; ++i)
        line += std::string(1, separator) + "1";
    line += "\n";
    std::string text;
    // The last line may overshoot the limit by less than its own length, so this room avoids any
    // reallocation.
    text.reserve(SourceBytes + line.size());
    while (text.size() < SourceBytes)
        text += line;
    return text;
}

// Wall time of one run, with its return value left in result. The name is relative, so the caller
// must first make the sources' folder current.
double secondsOf(const char *name, int &result)
{
    const auto start = std::chrono::steady_clock::now();
    result = Tovan51PreprocessAndAssemble(name, "", 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Sources {
    TempDir dir;
    double validSeconds = 0;
    bool validAccepted = true;

    Sources()
    {
        // Each temporary stream closes at the end of its statement, so the text is on disk before
        // the first run.
        std::ofstream(dir.path("valid.asm")) << source(',');
        std::ofstream(dir.path("junk.asm")) << source(' ');
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(dir.path(""));
        Tovan51GenerateFiles(0);
        std::vector<double> runs;
        for (int r = 0; r < 3; ++r) {
            int result = 0;
            runs.push_back(secondsOf("valid.asm", result));
            // One refused run keeps this false, whatever later runs return.
            validAccepted = validAccepted && result == 0;
        }
        std::filesystem::current_path(previous);
        std::sort(runs.begin(), runs.end());
        // The middle of three sorted runs, so one slow run cannot shift the baseline.
        validSeconds = runs[runs.size() / 2];
    }
};

Sources &sources()
{
    // Built on the first call, before either timed loop, so the junk benchmark has its baseline
    // even when run alone.
    static Sources s;
    return s;
}

void Tovan51v2AssembleValid5MB(benchmark::State &state)
{
    Sources &s = sources();
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(s.dir.path(""));
    int result = 0;
    for (auto _ : state)
        secondsOf("valid.asm", result);
    std::filesystem::current_path(previous);
    // result holds only the last iteration's value.
    if (result != 0 || !s.validAccepted)
        state.SkipWithError("the valid source was refused");
    state.SetBytesProcessed(static_cast<std::int64_t>(SourceBytes) * state.iterations());
}
BENCHMARK(Tovan51v2AssembleValid5MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void Tovan51v2AssembleJunk5MB(benchmark::State &state)
{
    Sources &s = sources();
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(s.dir.path(""));
    int result = 0;
    double total = 0;
    for (auto _ : state)
        total += secondsOf("junk.asm", result);
    std::filesystem::current_path(previous);
    if (result <= 0)
        state.SkipWithError("the junk was not refused with errors");
    state.SetBytesProcessed(static_cast<std::int64_t>(SourceBytes) * state.iterations());
    // With 6 s over 3 iterations and a baseline of 2 s, this gives 1.
    state.counters["vs_valid"] = total / double(state.iterations()) / s.validSeconds;
}
BENCHMARK(Tovan51v2AssembleJunk5MB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
