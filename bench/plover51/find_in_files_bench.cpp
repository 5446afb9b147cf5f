// Find in Files over generated trees of sources of 5, 50 and 200 MB, as
// the dialog runs it (from the start of the job's worker to the last text it
// hands on, in this process's processor time), against `grep -rn` with the
// same pattern as a whole process, the two taken in turn. grep writes its
// lines to a file (with its output on /dev/null it stops at the first
// match), and both must report the same number of lines.

#include "bench/aims.h"
#include "plover51/output/find_in_files.h"

#include "platform/files.h"
#include "tests/support/scratch_dir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace {

using namespace suite::bench;

constexpr std::size_t kBytesPerFile = 100 * 1024;
constexpr char kPattern[] = "timer_reload_value";

// folders x files of 100 KB each.
struct Tree {
    Tree(int folders, int filesPerFolder)
    {
        for (int d = 0; d < folders; ++d) {
            for (int f = 0; f < filesPerFolder; ++f) {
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

// One search through the dialog's job: its processor time, and its hits.
class Search {
public:
    explicit Search(const std::string &folder)
        : job_({nullptr, [this](std::uint64_t, std::string text) { append(std::move(text)); }})
    {
        options_.keyword = kPattern;
        options_.patterns = "*.*";
        options_.folder = folder;
    }

    double run()
    {
        {
            const std::lock_guard lock(mutex_);
            finished_ = false;
            texts_ = 0;
        }
        const double start = processCpuClock();
        if (!job_.StartFindInFiles(options_))
            return -1;
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return finished_; });
        const double seconds = processCpuClock() - start;
        lock.unlock();
        job_.StopFindInFiles();
        return seconds;
    }
    int hits() const { return job_.hitCount(); }

private:
    void append(std::string text)
    {
        benchmark::DoNotOptimize(text.data());
        // The summary is the last text of a search.
        const bool last = text.rfind("Found", 0) == 0 || text.rfind("Cannot", 0) == 0;
        const std::lock_guard lock(mutex_);
        ++texts_;
        if (last) {
            finished_ = true;
            done_.notify_all();
        }
    }

    plover51::FindInFilesOptions options_;
    plover51::FindInFilesJob job_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    int texts_ = 0;
};

void FindInFilesVsGrep(benchmark::State &state)
{
    const int megabytes = static_cast<int>(state.range(0));
    const int folders = megabytes <= 5 ? 5 : megabytes <= 50 ? 20 : 40;
    const Tree tree(folders, megabytes * 1024 * 1024 / static_cast<int>(kBytesPerFile) / folders);
    Search search(tree.folder);
    const Command grep{{"/bin/grep", "-rn", kPattern, tree.folder}, "", tree.grepOutput};
    for (auto _ : state) {
        const Pairs pairs = alternate([&] { return search.run(); }, processSample(grep));
        const platform::FileRead lines = platform::readWholeFile(tree.grepOutput, platform::kMaxTextFileBytes);
        if (!lines.ok() || std::count(lines.bytes.begin(), lines.bytes.end(), '\n') != search.hits()) {
            state.SkipWithError("grep and the search report different lines");
            return;
        }
        reportAim(state, {"Find in Files, " + std::to_string(megabytes) + " MB tree", "grep -rn", Bound::AtMost, 1.5},
                  pairs);
        state.counters["lines"] = search.hits();
    }
}
BENCHMARK(FindInFilesVsGrep)->Arg(5)->Arg(50)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
