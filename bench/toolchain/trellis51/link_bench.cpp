// Linking 200 generated modules: Trellis51 side by side with sdld linking
// the same code assembled by sdas8051. Both are timed as programs, ours
// through its driver, so that the counter "vs_sdld", Trellis51's time
// divided by sdld's (below 1: faster), compares like with like. The link
// through the exports in this process shows the linker's own share.
#include "toolchain/trellis51/trellis51.h"

#include "omf_builder.h"
#include "run_program.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>

using namespace trellis::testing;

namespace {

constexpr int Modules = 200;
constexpr int Calls = 16;
constexpr int Table = 8;

// Not "f0": the reference assembler knows that name as a flag bit.
std::string functionName(int i) { return "func" + std::to_string(i % Modules); }

// Module i: Calls times "lcall f(i+1); mov a,#12h", ret, and a table of
// Table words pointing at its own entry.
Bytes objectModule(int i)
{
    Bytes code;
    std::vector<omf51::FixupEntry> fixups;
    for (int c = 0; c < Calls; ++c) {
        fixups.push_back({std::uint16_t(code.size() + 1), omf51::RefWord, omf51::IdExternal, 0, 0});
        code.insert(code.end(), {0x12, 0x00, 0x00, 0x74, 0x12});
    }
    code.push_back(0x22);
    for (int t = 0; t < Table; ++t) {
        fixups.push_back({std::uint16_t(code.size()), omf51::RefWord, omf51::IdSegment, 1, 0});
        code.insert(code.end(), {0x00, 0x00});
    }
    return OmfBuilder("m" + std::to_string(i) + ".xsf")
        .segments({seg(1, omf51::Code, omf51::Unit, std::uint16_t(code.size()), "?PR?M" + std::to_string(i))})
        .publics({pub(functionName(i), 1, 0)})
        .externals({ext(0, functionName(i + 1))})
        .content(1, 0, code)
        .fixups(fixups)
        .bytes();
}

std::string sourceModule(int i)
{
    std::string s = "\t.module m" + std::to_string(i) + "\n\t.globl " + functionName(i) + "\n\t.globl " +
        functionName(i + 1) + "\n\t.area CSEG (CODE)\n" + functionName(i) + ":\n";
    for (int c = 0; c < Calls; ++c)
        s += "\tlcall " + functionName(i + 1) + "\n\tmov a,#0x12\n";
    s += "\tret\n";
    for (int t = 0; t < Table; ++t)
        s += "\t.dw " + functionName(i) + "\n";
    return s;
}

struct Inputs {
    TempDir dir;
    std::vector<std::string> objects;
    std::vector<std::string> sdldArgs;

    Inputs()
    {
        sdldArgs = {SUITE_TOOL_SDLD, "-i", dir.path("ref")};
        for (int i = 0; i < Modules; ++i) {
            objects.push_back(dir.write("m" + std::to_string(i) + ".obj", objectModule(i)));
            const std::string asmPath = dir.path("m" + std::to_string(i) + ".asm");
            std::ofstream(asmPath) << sourceModule(i);
            runProgram({SUITE_TOOL_SDAS8051, "-o", asmPath}, dir.path(""));
            sdldArgs.push_back(dir.path("m" + std::to_string(i) + ".rel"));
        }
        runProgram(sdldArgs);
    }
};

// Runs a program and adds its time, start-up included, to seconds.
bool timedRun(const std::vector<std::string> &args, double &seconds)
{
    const auto start = std::chrono::steady_clock::now();
    const bool ran = runProgram(args).exitCode == 0;
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return ran;
}

Inputs &inputs()
{
    static Inputs in;
    return in;
}

// Both linkers must have made the same image for the ratio to mean anything.
void checkImage(benchmark::State &state, const std::string &hex, bool linked)
{
    if (!linked)
        state.SkipWithError("the link failed");
    else if (readHexWithSrecCat(hex).bytes != readHexWithSrecCat(inputs().dir.path("ref.ihx")).bytes)
        state.SkipWithError("the images of the two linkers differ");
}

void Trellis51Link200(benchmark::State &state)
{
    Inputs &in = inputs();
    const std::string hex = in.dir.path("driven.hex");
    std::vector<std::string> args = {DRIVE_TRELLIS51, "-m", "0,0,20,80,0", hex};
    args.insert(args.end(), in.objects.begin(), in.objects.end());
    bool linked = true;
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        linked = timedRun(args, ours) && linked;
        // sdld in turn with ours, so that a busy machine slows both alike.
        state.PauseTiming();
        timedRun(in.sdldArgs, theirs);
        state.ResumeTiming();
    }
    checkImage(state, hex, linked);
    state.counters["vs_sdld"] = ours / theirs;
}
BENCHMARK(Trellis51Link200)->Unit(benchmark::kMillisecond);

void Trellis51Link200InProcess(benchmark::State &state)
{
    Inputs &in = inputs();
    Melk51SetStartAddresses({0, 0, 0x20, 0x80, 0});
    const std::string hex = in.dir.path("p.hex");
    int errors = 0;
    for (auto _ : state)
        errors += Melk51Link(hex, in.objects);
    checkImage(state, hex, errors == 0);
}
BENCHMARK(Trellis51Link200InProcess)->Unit(benchmark::kMillisecond);

void SdldLink200(benchmark::State &state)
{
    Inputs &in = inputs();
    for (auto _ : state)
        runProgram(in.sdldArgs);
}
BENCHMARK(SdldLink200)->Unit(benchmark::kMillisecond);

}  // namespace
