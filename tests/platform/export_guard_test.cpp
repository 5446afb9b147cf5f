/*
 * Checks that guardExport and guardVoidExport keep exceptions from leaving a call. A normal result
 * passes through; an exception gives the fixed failure value or, when a report function is passed,
 * goes to it as an ExportFailure and the report's result is returned. If the report throws too,
 * the fixed value is the last resort.
 */
#include "platform/export_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using platform::ExportFailure;
using platform::guardExport;
using platform::guardVoidExport;

namespace {

struct Thrown {
    const char *what;
    void (*raise)();
    bool outOfMemory;
    std::string text;
};

// A thrown int carries no message, so a fixed text stands in for it.
const Thrown thrown[] = {
    {"bad_alloc", [] { throw std::bad_alloc(); }, true, "out of memory"},
    {"runtime_error", [] { throw std::runtime_error("disk on fire"); }, false, "disk on fire"},
    {"not an exception class", [] { throw 42; }, false, "unknown error"},
};

}  // namespace

TEST(ExportGuard, AResultPassesThrough)
{
    EXPECT_EQ(guardExport(-1, [] { return 7; }), 7);
    int calls = 0;
    guardVoidExport([&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST(ExportGuard, AnExceptionBecomesTheCallsFailure)
{
    for (const Thrown &t : thrown) {
        EXPECT_EQ(guardExport(-1,
                              [&]() -> int {
                                  t.raise();
                                  return 0;
                              }),
                  -1)
            << t.what;
        // Collecting the reports in a list shows that the function runs exactly once per failure.
        // Its -2 or -3 differs from the fixed -1, so the source of the result is visible.
        std::vector<std::string> reports;
        const int result = guardExport(
            -1,
            [&]() -> int {
                t.raise();
                return 0;
            },
            [&](const ExportFailure &failure) {
                reports.push_back(std::string(failure.what) + (failure.outOfMemory ? " (memory)" : ""));
                return failure.outOfMemory ? -2 : -3;
            });
        EXPECT_EQ(result, t.outOfMemory ? -2 : -3) << t.what;
        EXPECT_EQ(reports, std::vector<std::string>{t.text + (t.outOfMemory ? " (memory)" : "")}) << t.what;

        std::string told;
        guardVoidExport(t.raise, [&](const ExportFailure &failure) { told = failure.what; });
        EXPECT_EQ(told, t.text) << t.what;
    }
}

TEST(ExportGuard, AReportThatThrowsGivesTheFailureValue)
{
    const int result = guardExport(
        -1, []() -> int { throw std::runtime_error("first"); },
        [](const ExportFailure &) -> int { throw std::bad_alloc(); });
    EXPECT_EQ(result, -1);
    // There is no value to compare: the test passes if neither exception gets out.
    guardVoidExport([] { throw 1; }, [](const ExportFailure &) { throw 2; });
}
