#pragma once
// What the benchmarks share: programs timed as whole processes (our driver
// and the peer in turn, so that a busy machine slows both alike), medians
// and quartiles of the samples, and the report of a ratio against its aim.
// A report shows in the benchmark's own output (its label and counters) and,
// when SUITE_BENCH_TABLE names a file, as one tab-separated row appended to
// it: what, peer, aim, measured, met. scripts/run-benchmarks prints those
// rows as one table.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace suite::bench {

// Runs in each benchmark comparison, for each side: enough for a median
// that one disturbed run cannot move.
inline constexpr int kRuns = 11;

struct Command {
    std::vector<std::string> argv;  // argv[0] a path
    std::string folder;             // where it runs; empty: here
    std::string output;             // its standard output; empty: /dev/null
};

struct ProcessTime {
    double cpu = 0;   // seconds of processor time, user and system
    double wall = 0;  // seconds from the start to the end
    int exitCode = -1;
};

inline double wallClock()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Processor time of this process so far (for in-process sides).
inline double processCpuClock()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// One run of a program, its standard input from and its standard error to
// /dev/null: its processor time
// (everything it did, from exec through loading its libraries to exit) and
// its wall time.
inline ProcessTime timeProcess(const Command &command)
{
    ProcessTime result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = command.output.empty() ? "/dev/null" : command.output;
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (!command.folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, command.folder.c_str());
    std::vector<char *> argv;
    for (const std::string &a : command.argv)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const double start = wallClock();
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return result;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid)
        return result;
    result.wall = wallClock() - start;
    const auto seconds = [](const timeval &t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    result.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline double quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const std::size_t low = static_cast<std::size_t>(at);
    const std::size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - static_cast<double>(low));
}
inline double median(const std::vector<double> &values) { return quantile(values, 0.5); }

// Samples of two sides taken in turn, and the ratio of each pair.
struct Pairs {
    std::vector<double> ours, peer, ratios;
    std::string error;  // empty when every run succeeded
    double ratio() const { return median(ratios); }
};

// Keeps the benchmark, and the programs it starts, on the processor it runs
// on now: both sides of a comparison meet the same processor. (On a shared
// machine a process woken after its child's run may land on a busier one,
// at half its speed.)
inline void stayOnOneProcessor()
{
    static const bool pinned = [] {
        const int cpu = ::sched_getcpu();
        if (cpu < 0)
            return false;
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu, &set);
        return ::sched_setaffinity(0, sizeof set, &set) == 0;
    }();
    (void)pinned;
}

// Takes `runs` pairs of samples: ours, then the peer's, in turn, after one
// unrecorded warm-up each (the files in the page cache). A sample is
// seconds; a negative sample is a failure, which ends the comparison.
inline Pairs alternate(const std::function<double()> &ours, const std::function<double()> &peer, int runs = kRuns)
{
    stayOnOneProcessor();
    Pairs pairs;
    if (ours() < 0 || peer() < 0) {
        pairs.error = "a side failed";
        return pairs;
    }
    for (int i = 0; i < runs; ++i) {
        const double a = ours();
        const double b = peer();
        if (a < 0 || b < 0 || b == 0) {
            pairs.error = "a side failed";
            return pairs;
        }
        pairs.ours.push_back(a);
        pairs.peer.push_back(b);
        pairs.ratios.push_back(a / b);
    }
    return pairs;
}

// A program's processor time as a sample: negative when it failed.
inline std::function<double()> processSample(Command command)
{
    return [command = std::move(command)] {
        const ProcessTime t = timeProcess(command);
        return t.exitCode == 0 ? t.cpu : -1.0;
    };
}

enum class Bound { AtMost, AtLeast };

struct Aim {
    std::string what;  // "absolute assembler, 30 000 lines"
    std::string peer;  // "as31"
    Bound bound = Bound::AtMost;
    double limit = 1;
    std::string unit = "x";  // after the numbers: "x" for a ratio, " ms"
};

inline std::string formatNumber(double value)
{
    char text[32];
    std::snprintf(text, sizeof text,
                  value >= 100       ? "%.0f"
                      : value >= 10  ? "%.1f"
                      : value >= 0.1 ? "%.2f"
                                     : "%.4f",
                  value);
    return text;
}

// Reports a measured value against its aim with its spread: the median of
// samples with their quartiles, or a value and spread made otherwise.
inline void reportAim(benchmark::State &state, const Aim &aim, double value, double q1, double q3)
{
    const bool met = aim.bound == Bound::AtMost ? value <= aim.limit : value >= aim.limit;
    const std::string aimText =
        std::string(aim.bound == Bound::AtMost ? "<= " : ">= ") + formatNumber(aim.limit) + aim.unit;
    const std::string measured =
        formatNumber(value) + aim.unit + " (" + formatNumber(q1) + "-" + formatNumber(q3) + ")";
    state.SetLabel(aim.what + " vs " + aim.peer + ": " + measured + ", aim " + aimText + (met ? ", met" : ", MISSED"));
    state.counters["measured"] = value;
    state.counters["q1"] = q1;
    state.counters["q3"] = q3;
    state.counters["aim"] = aim.limit;
    state.counters["met"] = met ? 1 : 0;
    if (const char *table = std::getenv("SUITE_BENCH_TABLE"); table != nullptr && *table != '\0') {
        if (std::FILE *file = std::fopen(table, "a")) {
            std::fprintf(file, "%s\t%s\t%s\t%s\t%s\n", aim.what.c_str(), aim.peer.c_str(), aimText.c_str(),
                         measured.c_str(), met ? "yes" : "NO");
            std::fclose(file);
        }
    }
}

inline void reportAim(benchmark::State &state, const Aim &aim, const std::vector<double> &samples)
{
    reportAim(state, aim, median(samples), quantile(samples, 0.25), quantile(samples, 0.75));
}

// How many times the peer's speed our side reached in each pair (the
// inverse of the time ratios).
inline std::vector<double> speedRatios(const Pairs &pairs)
{
    std::vector<double> speed;
    for (double ratio : pairs.ratios)
        speed.push_back(1 / ratio);
    return speed;
}

// The same for a comparison: the ratio of each pair, and both sides' medians.
inline void reportAim(benchmark::State &state, const Aim &aim, const Pairs &pairs)
{
    if (!pairs.error.empty()) {
        state.SkipWithError(pairs.error.c_str());
        return;
    }
    reportAim(state, aim, pairs.ratios);
    state.counters["ours_ms"] = median(pairs.ours) * 1000;
    state.counters["peer_ms"] = median(pairs.peer) * 1000;
}

}  // namespace suite::bench
