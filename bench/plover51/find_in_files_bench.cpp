// Find in Files over a generated 50 MB tree of sources against one run of
// `grep -rnF` with the same fixed pattern, each once per iteration. grep
// writes its lines to a file (with its output on /dev/null it stops at the
// first match), and both must report the same number of lines. The counter
// "vs_grep" is our search's time divided by grep's; the aim is at most 2.

#include "plover51/output/find_in_files.h"

#include "platform/files.h"
#include "tests/support/scratch_dir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace {

constexpr int kFolders = 20;
constexpr int kFilesPerFolder = 25;
constexpr std::size_t kBytesPerFile = 100 * 1024;  // 20 * 25 * 100 KB = 50 MB
constexpr char kPattern[] = "timer_reload_value";

struct Tree {
    Tree()
    {
        for (int d = 0; d < kFolders; ++d) {
            for (int f = 0; f < kFilesPerFolder; ++f) {
                std::string text;
                for (int i = 0; text.size() < kBytesPerFile; ++i) {
                    if (i % 997 == 0)
                        text += "    TH0 = timer_reload_value >> 8;  /* reload */\n";
                    else
                        text += "    acc = (acc << 1) ^ table[" + std::to_string(i % 256) + "]; /* step " +
                            std::to_string(i) + " */\n";
                }
                scratch.write("src/m" + std::to_string(d) + "/f" + std::to_string(f) + ".c", text);
            }
        }
        folder = scratch / "src";
        grepOutput = scratch / "grep.txt";
    }
    suite_test::ScratchDir scratch;
    std::string folder;
    std::string grepOutput;
};

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void FindInFilesVsGrep(benchmark::State &state)
{
    static const Tree tree;
    plover51::FindInFilesOptions options;
    options.keyword = kPattern;
    options.patterns = "*.*";
    options.folder = tree.folder;
    const std::atomic<bool> stop{false};
    const std::string grep =
        std::string("grep -rnF ") + kPattern + " '" + tree.folder + "' > '" + tree.grepOutput + "'";
    int hits = 0;
    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const plover51::FindInFilesOutcome outcome =
            plover51::RunFindInFiles(options, stop, [](std::string text) { benchmark::DoNotOptimize(text); });
        const auto searched = std::chrono::steady_clock::now();
        if (std::system(grep.c_str()) != 0) {
            state.SkipWithError("grep failed");
            break;
        }
        const auto grepped = std::chrono::steady_clock::now();
        const platform::FileRead lines = platform::readWholeFile(tree.grepOutput, platform::kMaxTextFileBytes);
        if (!lines.ok() || std::count(lines.bytes.begin(), lines.bytes.end(), '\n') != outcome.hits) {
            state.SkipWithError("grep and the search report different lines");
            break;
        }
        hits = outcome.hits;
        ours += seconds(searched - start);
        theirs += seconds(grepped - searched);
        state.SetIterationTime(seconds(searched - start));
    }
    state.counters["lines"] = hits;
    state.counters["vs_grep"] = theirs > 0 ? ours / theirs : 0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFolders * kFilesPerFolder *
                            static_cast<int64_t>(kBytesPerFile));
}

}  // namespace

BENCHMARK(FindInFilesVsGrep)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
