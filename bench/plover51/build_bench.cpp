// Building a generated assembly project of 10, 50 and 90 modules with the
// main IDE's build as a program (build-zpr), against the command-line
// drivers doing the same work: one drive-tovan51v2 run over every module,
// then one drive-trellis51 run; the two taken in turn, each from a clean
// folder, and the two hex images equal. Then build-zpr's start-up alone,
// and a rebuild with nothing out of date against a full build.
#include "bench/aims.h"
#include "plover51/make/headless_build.h"
#include "plover51/shell/file_kind.h"
#include "tests/support/scratch_dir.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace {

using namespace suite::bench;

constexpr int kStatements = 60;

std::string n(int value) { return std::to_string(value); }

// Module i calls module i+1 and reads the shared include's constants.
std::string module(int i, int modules)
{
    std::string s = "#include \"common.inc\"\n";
    s += "\tEXTRN CODE FN" + n((i + 1) % modules) + "\n";
    s += "VARS" + n(i) + "\tSEGMENT DATA\n\tRSEG VARS" + n(i) + "\nVAR" + n(i) + ":\tDS 1\n";
    s += "PROG" + n(i) + "\tSEGMENT CODE\n\tRSEG PROG" + n(i) + "\nFN" + n(i) + ":\n";
    for (int j = 0; j < kStatements; ++j) {
        const std::string label = "L" + n(i) + "_" + n(j);
        switch (j % 6) {
        case 0: s += label + ":\tmov a,#LIMIT\n"; break;
        case 1: s += label + ":\tmov VAR" + n(i) + ",a\n"; break;
        case 2: s += label + ":\tcjne a,#STEP," + label + "\n"; break;
        case 3: s += label + ":\tdjnz r2,L" + n(i) + "_" + n(j - 3) + "\n"; break;
        case 4: s += label + ":\tlcall FN" + n((i + 1) % modules) + "\n"; break;
        default: s += label + ":\tmov dptr,#FN" + n(i) + "\n"; break;
        }
    }
    s += "\tret\n\tPUBLIC FN" + n(i) + "\n\tEND\n";
    return s;
}

std::string includeFolder() { return std::string(SUITE_BINARY_DIR) + "/Include"; }

// The project of `modules` modules in a scratch folder, p.zpr.
struct Project {
    suite_test::ScratchDir dir;
    std::string zpr = dir / "p.zpr";
    std::vector<std::string> sources;
    std::vector<std::string> objects;

    explicit Project(int modules)
    {
        dir.write("common.inc", "LIMIT\tEQU\t40\nSTEP\tEQU\t3\n");
        plover51::ProjectHost host;
        plover51::CExecutableProject project(host);
        project.SetPathName(zpr, false);
        for (int i = 0; i < modules; ++i) {
            const std::string name = "m" + n(i) + ".asm";
            sources.push_back(dir.write(name, module(i, modules)));
            objects.push_back(dir / ("m" + n(i) + ".obj"));
            project.AddModule(
                std::make_unique<plover51::CModule>(name, "", 0, 0, 0, plover51::AssemblyFileKind, 0, &project));
        }
        if (!project.DoSave(zpr))
            std::abort();
    }

    void removeObjects() const
    {
        for (const std::string &object : objects)
            std::filesystem::remove(object);
    }
};

// build-zpr on the project, from a clean folder.
std::function<double()> buildZpr(const Project &p)
{
    return [&p] {
        timeProcess({{BUILD_ZPR, "--clean", p.zpr}, "", ""});
        const ProcessTime t = timeProcess({{BUILD_ZPR, "-I", includeFolder(), p.zpr}, "", ""});
        return t.exitCode == 0 ? t.cpu : -1.0;
    };
}

// The drivers on the same sources: every module, then the link.
std::function<double()> drivers(const Project &p)
{
    return [&p] {
        p.removeObjects();
        Command assemble{{DRIVE_TOVAN51V2, "-I", includeFolder() + "/"}, p.dir.path().string(), ""};
        assemble.argv.insert(assemble.argv.end(), p.sources.begin(), p.sources.end());
        Command link{{DRIVE_TRELLIS51, p.dir / "drivers.hex"}, "", ""};
        link.argv.insert(link.argv.end(), p.objects.begin(), p.objects.end());
        const ProcessTime a = timeProcess(assemble);
        const ProcessTime l = timeProcess(link);
        return a.exitCode == 0 && l.exitCode == 0 ? a.cpu + l.cpu : -1.0;
    };
}

void BuildZprVsDrivers(benchmark::State &state)
{
    const int modules = static_cast<int>(state.range(0));
    const Project p(modules);
    for (auto _ : state) {
        const Pairs pairs = alternate(buildZpr(p), drivers(p));
        const bool same =
            timeProcess({{SUITE_TOOL_SREC_CMP, p.dir / "p.hex", "-intel", p.dir / "drivers.hex", "-intel"}, "", ""})
                .exitCode == 0;
        if (!same) {
            state.SkipWithError("the two builds made different images");
            return;
        }
        reportAim(state,
                  {"project build (build-zpr), " + n(modules) + " modules", "drive-tovan51v2 + drive-trellis51",
                   Bound::AtMost, 1.1},
                  pairs);
    }
}
BENCHMARK(BuildZprVsDrivers)->Arg(10)->Arg(50)->Arg(90)->Iterations(1)->Unit(benchmark::kMillisecond);

// The program started and ended without work (its usage message), in turn
// with /bin/true, whose time is what any program takes to start here.
void BuildZprStartUp(benchmark::State &state)
{
    const auto usage = [] {
        const ProcessTime t = timeProcess({{BUILD_ZPR}, "", ""});
        return t.exitCode == 2 ? t.cpu : -1.0;
    };
    for (auto _ : state) {
        const Pairs pairs = alternate(usage, processSample({{"/bin/true"}, "", ""}));
        if (!pairs.error.empty()) {
            state.SkipWithError("build-zpr did not answer with its usage");
            return;
        }
        std::vector<double> milliseconds;
        for (double seconds : pairs.ours)
            milliseconds.push_back(seconds * 1000);
        reportAim(state,
                  {"build-zpr start-up", "none (/bin/true takes " + formatNumber(median(pairs.peer) * 1000) + " ms)",
                   Bound::AtMost, 3, " ms"},
                  milliseconds);
    }
}
BENCHMARK(BuildZprStartUp)->Iterations(1)->Unit(benchmark::kMillisecond);

// Build pressed again on the open project, as in the IDE: at most a
// hundredth of a full build.
void RebuildNothing50(benchmark::State &state)
{
    const Project p(50);
    plover51::BuildSettings settings;
    settings.includeDirectory = includeFolder();
    plover51::HeadlessBuild build(settings, nullptr);
    const std::unique_ptr<plover51::CExecutableProject> open = build.OpenProject(p.zpr);
    if (open == nullptr) {
        state.SkipWithError("the project did not open");
        return;
    }
    build.CleanProjectFile(p.zpr);
    double start = processCpuClock();
    int errors = build.BuildProject(*open, false);
    const double full = processCpuClock() - start;
    std::vector<double> ratios;
    for (auto _ : state) {
        for (int i = 0; i < kRuns; ++i) {
            start = processCpuClock();
            errors += build.BuildProject(*open, false);
            ratios.push_back((processCpuClock() - start) / full);
        }
    }
    if (errors != 0)
        state.SkipWithError("the build failed");
    else
        reportAim(state, {"rebuild with nothing out of date, 50 modules", "full build", Bound::AtMost, 0.01}, ratios);
}
BENCHMARK(RebuildNothing50)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
