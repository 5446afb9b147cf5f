// Million instructions per second of the core, and of s51 on the same
// program (its own "Host usage" time, without its start-up).
#include "core51/core51.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// R2 rounds of 256 x 256 passes through ADD, XRL, INC DPTR and DJNZ, then
// SJMP $ at 0010H.
std::vector<std::uint8_t> loopProgram(int rounds)
{
    return {0x7A, static_cast<std::uint8_t>(rounds),  // MOV R2,#rounds
            0x79, 0x00,                               // outer: MOV R1,#0
            0x78, 0x00,                               // mid: MOV R0,#0
            0x28,                                     // inner: ADD A,R0
            0x64, 0x55,                               // XRL A,#55H
            0xA3,                                     // INC DPTR
            0xD8, 0xFA,                               // DJNZ R0,inner
            0xD9, 0xF6,                               // DJNZ R1,mid
            0xDA, 0xF2,                               // DJNZ R2,outer
            0x80, 0xFE};                              // SJMP $
}
constexpr int kRounds = 10;
constexpr int kEnd = 0x10;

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
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("core51-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto program = loopProgram(kRounds);
    {
        std::ofstream hex(dir / "loop.hex");
        unsigned sum = static_cast<unsigned>(program.size());
        char text[16];
        std::snprintf(text, sizeof text, ":%02zX000000", program.size());
        hex << text;
        for (std::uint8_t b : program) {
            std::snprintf(text, sizeof text, "%02X", b);
            hex << text;
            sum += b;
        }
        std::snprintf(text, sizeof text, "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
        hex << text << ":00000001FF\n";
        std::ofstream(dir / "cmds.txt") << "load \"loop.hex\"\nbreak 0x" << std::hex << kEnd << "\nrun\nquit\n";
    }
    // Instructions of one run, counted on the core.
    std::vector<std::uint8_t> code(core51::kMemorySize), xram(core51::kMemorySize);
    std::copy(program.begin(), program.end(), code.begin());
    core51::Host quiet;
    core51::Core cpu({code.data(), xram.data(), nullptr}, quiet);
    cpu.SetBreakpointBit(kEnd);
    const int perRun = cpu.Run(1 << 30);

    const std::string command =
        "cd '" + dir.string() + "' && '" SUITE_TOOL_S51 "' -t 8052 -q -C cmds.txt </dev/null >out.txt 2>&1";
    std::int64_t instructions = 0;
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("s51 failed");
            break;
        }
        std::ifstream in(dir / "out.txt");
        std::stringstream out;
        out << in.rdbuf();
        const std::string text = out.str();
        const std::size_t usage = text.find("Host usage: ");
        if (usage == std::string::npos) {
            state.SkipWithError("no Host usage line from s51");
            break;
        }
        state.SetIterationTime(std::stod(text.substr(usage + 12)));
        instructions += perRun;
    }
    fs::remove_all(dir);
    state.counters["MIPS"] = benchmark::Counter(static_cast<double>(instructions) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_S51Loop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
