// Two threads preprocess at once in one folder: the runs take turns, so the
// files at the end are wholly those of one run.

#include "run_helper.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(Lock, RunsNeverOverlap)
{
    ScratchDir dir;
    std::string big;
    for (int i = 0; i < 20000; ++i)
        big += "#define M" + std::to_string(i % 50) + " " + std::to_string(i) + "\nM" + std::to_string(i % 50) + " ; line\n";
    dir.put("big.asm", big);
    dir.put("small.asm", "nop\n#ifdef X\n");

    Outcome alone[2] = {runMendle(dir, "big.asm"), runMendle(dir, "small.asm")};
    ASSERT_NE(alone[0].result, alone[1].result);

    auto worker = [](char *source) {
        for (int i = 0; i < 5; ++i)
            mendle(source, const_cast<char *>("ASM"), nullptr, 1);
    };
    std::string bigName = "big.asm", smallName = "small.asm";
    std::thread first(worker, bigName.data());
    std::thread second(worker, smallName.data());
    first.join();
    second.join();

    Outcome last;
    last.expanded = lf(bytesOf(dir.path() / mendle_files::kExpandedSource).value_or(""));
    last.lineInfo = lf(bytesOf(dir.path() / mendle_files::kLineInfo).value_or(""));
    last.errors = lf(bytesOf(dir.path() / mendle_files::kErrors).value_or(""));
    bool matches = false;
    for (const Outcome &one : alone)
        matches = matches || (last.expanded == one.expanded && last.lineInfo == one.lineInfo && last.errors == one.errors);
    EXPECT_TRUE(matches);
}

}  // namespace
