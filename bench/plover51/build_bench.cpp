// Building a generated 50-module assembly project through the main IDE's
// build driver, against the command-line drivers doing the same work: one
// drive-tovan51v2 run over every module, then one drive-trellis51 run. The
// counter "vs_drivers" is the driver's time over theirs (aim: at most 1.2);
// "noop_ratio" is a rebuild with nothing out of date over a full build (aim:
// at most 0.01).
#include "plover51/make/headless_build.h"
#include "plover51/shell/file_kind.h"
#include "run_program.h"
#include "tests/support/scratch_dir.h"

#include <benchmark/benchmark.h>

#include <chrono>

using trellis::testing::runProgram;

namespace {

constexpr int Modules = 50;
constexpr int Statements = 60;

std::string n(int value) { return std::to_string(value); }

// Module i calls module i+1 and reads the shared include's constants.
std::string module(int i)
{
    std::string s = "#include \"common.inc\"\n";
    s += "\tEXTRN CODE FN" + n((i + 1) % Modules) + "\n";
    s += "VARS" + n(i) + "\tSEGMENT DATA\n\tRSEG VARS" + n(i) + "\nVAR" + n(i) + ":\tDS 1\n";
    s += "PROG" + n(i) + "\tSEGMENT CODE\n\tRSEG PROG" + n(i) + "\nFN" + n(i) + ":\n";
    for (int j = 0; j < Statements; ++j) {
        const std::string label = "L" + n(i) + "_" + n(j);
        switch (j % 6) {
        case 0: s += label + ":\tmov a,#LIMIT\n"; break;
        case 1: s += label + ":\tmov VAR" + n(i) + ",a\n"; break;
        case 2: s += label + ":\tcjne a,#STEP," + label + "\n"; break;
        case 3: s += label + ":\tdjnz r2,L" + n(i) + "_" + n(j - 3) + "\n"; break;
        case 4: s += label + ":\tlcall FN" + n((i + 1) % Modules) + "\n"; break;
        default: s += label + ":\tmov dptr,#FN" + n(i) + "\n"; break;
        }
    }
    s += "\tret\n\tPUBLIC FN" + n(i) + "\n\tEND\n";
    return s;
}

struct Project {
    suite_test::ScratchDir dir;
    std::string zpr;
    std::vector<std::string> sources;

    Project()
    {
        dir.write("common.inc", "LIMIT\tEQU\t40\nSTEP\tEQU\t3\n");
        plover51::ProjectHost host;
        plover51::CExecutableProject project(host);
        zpr = dir / "p.zpr";
        project.SetPathName(zpr, false);
        for (int i = 0; i < Modules; ++i) {
            const std::string name = "m" + n(i) + ".asm";
            sources.push_back(dir.write(name, module(i)));
            project.AddModule(
                std::make_unique<plover51::CModule>(name, "", 0, 0, 0, plover51::AssemblyFileKind, 0, &project));
        }
        if (!project.DoSave(zpr))
            std::abort();
    }
};

Project &project()
{
    static Project p;
    return p;
}

plover51::BuildSettings settings()
{
    plover51::BuildSettings s;
    s.includeDirectory = std::string(SUITE_BINARY_DIR) + "/Include";
    return s;
}

double seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool driversBuild(Project &p, double &total)
{
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> assemble = {DRIVE_TOVAN51V2};
    assemble.insert(assemble.end(), p.sources.begin(), p.sources.end());
    bool ok = runProgram(assemble, p.dir.path().string()).exitCode == 0;
    std::vector<std::string> link = {DRIVE_TRELLIS51, p.dir / "drivers.hex"};
    for (int i = 0; i < Modules; ++i)
        link.push_back(p.dir / ("m" + n(i) + ".obj"));
    ok = runProgram(link).exitCode == 0 && ok;
    total += seconds(start);
    return ok;
}

void BuildProject50(benchmark::State &state)
{
    Project &p = project();
    plover51::HeadlessBuild build(settings(), nullptr);
    double ours = 0, theirs = 0;
    int errors = 0;
    for (auto _ : state) {
        state.PauseTiming();
        build.CleanProjectFile(p.zpr);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        errors += build.BuildProjectFile(p.zpr, false);
        ours += seconds(start);
        // The drivers in turn with ours, so that a busy machine slows both alike.
        state.PauseTiming();
        if (!driversBuild(p, theirs))
            state.SkipWithError("the command-line drivers failed");
        state.ResumeTiming();
    }
    if (errors != 0)
        state.SkipWithError("the build failed");
    state.counters["vs_drivers"] = ours / theirs;
}
BENCHMARK(BuildProject50)->Unit(benchmark::kMillisecond);

// Build pressed again on the open project, as in the IDE.
void RebuildNothing50(benchmark::State &state)
{
    Project &p = project();
    plover51::HeadlessBuild build(settings(), nullptr);
    const std::unique_ptr<plover51::CExecutableProject> open = build.OpenProject(p.zpr);
    if (open == nullptr) {
        state.SkipWithError("the project did not open");
        return;
    }
    build.CleanProjectFile(p.zpr);
    auto start = std::chrono::steady_clock::now();
    int errors = build.BuildProject(*open, false);
    const double full = seconds(start);
    double nothing = 0;
    for (auto _ : state) {
        start = std::chrono::steady_clock::now();
        errors += build.BuildProject(*open, false);
        nothing += seconds(start);
    }
    if (errors != 0)
        state.SkipWithError("the build failed");
    state.counters["noop_ratio"] = nothing / static_cast<double>(state.iterations()) / full;
}
BENCHMARK(RebuildNothing50)->Unit(benchmark::kMillisecond);

}  // namespace
