#pragma once
// Scaling tests: a reader of outside input given ten times the input may
// take at most fifteen times as long. A case builds its input for a size
// outside the clock and hands back the read to time; the fastest of a few
// runs of each size counts, in the processor time of the test's thread, so
// a busy machine slows a linear reader without failing it, while a
// quadratic one (a hundred times) fails however it runs.
//
// A test file lists its cases in a table, in a namespace of its own (test
// files of a program may be compiled as one), and adds them with
//     SUITE_SCALING_TESTS(Shell, shell_scaling::kCases);
// once per test file; the prefix names the tests.

#include <gtest/gtest.h>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

// Under a sanitizer a read's time is mostly the sanitizer's bookkeeping
// (shadow memory, a quarantine of freed blocks), which grows with the
// input in its own way: the reads run there for what they check, untimed.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SUITE_SCALING_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SUITE_SCALING_SANITIZED 1
#endif
#endif

namespace suite_test {

struct ScalingCase {
    // Names the test: letters, digits and "_".
    const char *name;
    // The smaller size, in the case's own unit (sections, symbols, bytes of
    // a line, levels); the larger is ten times it. Small enough that the
    // larger input and what the reader makes of it stay within the
    // processor's caches (well under a megabyte), where a linear reader
    // costs the same per item at both sizes.
    std::size_t size;
    // Builds the input of that size; the read to time.
    std::function<std::function<void()>(std::size_t size)> prepare;
};

inline constexpr double kScalingFactor = 10.0;
inline constexpr double kMostTimeRatio = 15.0;

// The processor time the calling thread spends in the read: time the thread
// waits while other programs run does not count, so a loaded machine slows
// the test, not its ratio.
inline double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline double secondsOf(const std::function<void()> &read)
{
    const double start = threadSeconds();
    read();
    return threadSeconds() - start;
}

// Keeps freed memory in the process: a run that reuses it then costs what
// the reader's work costs, not what the system takes to hand out fresh
// pages again, which grows faster than the input on some machines.
inline void keepFreedMemory()
{
    static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        return true;
    }();
    (void)kept;
}

inline void expectLinear(const ScalingCase &c)
{
    keepFreedMemory();
    const std::function<void()> small = c.prepare(c.size);
    const std::function<void()> large = c.prepare(static_cast<std::size_t>(c.size * kScalingFactor));
#ifdef SUITE_SCALING_SANITIZED
    small();
    large();
    GTEST_SKIP() << "read but not timed under a sanitizer";
#endif
    double fastestSmall = secondsOf(small);
    double fastestLarge = secondsOf(large);
    // A few runs each, one after the other; more only while the ratio is
    // over but near, since a slow run is noise and the fastest is the
    // reader's own.
    constexpr int kRuns = 5;
    constexpr int kMostRuns = 12;
    for (int run = 1; run < kMostRuns; ++run) {
        const double ratio = fastestLarge / fastestSmall;
        if (run >= kRuns && (ratio <= kMostTimeRatio || ratio > 3 * kMostTimeRatio))
            break;
        fastestSmall = std::min(fastestSmall, secondsOf(small));
        fastestLarge = std::min(fastestLarge, secondsOf(large));
    }
    testing::Test::RecordProperty("ratio", std::to_string(fastestLarge / fastestSmall));
    if (std::getenv("SUITE_SCALING_VERBOSE") != nullptr)
        std::printf("%s: %.3f ms, %.3f ms, ratio %.2f\n", c.name, fastestSmall * 1e3, fastestLarge * 1e3,
                    fastestLarge / fastestSmall);
    EXPECT_LE(fastestLarge, kMostTimeRatio * fastestSmall)
        << c.name << ": size " << c.size << " took " << fastestSmall * 1e3 << " ms, ten times that size "
        << fastestLarge * 1e3 << " ms (" << fastestLarge / fastestSmall << " times)";
}

// gtest prints a parameter through this: its name, not its bytes.
inline void PrintTo(const ScalingCase &c, std::ostream *out) { *out << c.name; }

inline std::string scalingCaseName(const testing::TestParamInfo<ScalingCase> &info) { return info.param.name; }

}  // namespace suite_test

#define SUITE_SCALING_TESTS(prefix, cases)                                                                    \
    class prefix##Scaling : public testing::TestWithParam<suite_test::ScalingCase> {};                        \
    TEST_P(prefix##Scaling, TenTimesTheInputTakesAtMostFifteenTimesTheTime) { suite_test::expectLinear(GetParam()); } \
    INSTANTIATE_TEST_SUITE_P(Readers, prefix##Scaling, testing::ValuesIn(cases), suite_test::scalingCaseName)
