// Two threads preprocess at once in one folder: the runs take turns, so the
// files at the end are wholly those of one run.

#include "run_helper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(MendleLock, RunsNeverOverlap)
{
    ScratchDir dir;
    // Two sources of about the same size, so that unguarded runs would
    // truncate and write each other's files while both are under way.
    std::string first, second;
    for (int i = 0; i < 20000; ++i) {
        first += "#define M" + std::to_string(i % 50) + " " + std::to_string(i) + "\nM" + std::to_string(i % 50) +
            " ; line\n";
        second += "        mov a,#" + std::to_string(i) + "   ; a longer line of the second source\n";
    }
    second += "#ifdef X\n";
    dir.write("first.asm", first);
    dir.write("second.asm", second);

    Outcome alone[2] = {runMendle(dir, "first.asm"), runMendle(dir, "second.asm")};
    ASSERT_NE(alone[0].result, alone[1].result);

    // Both runs start together, again and again; each time the files left
    // must be wholly those of one of them.
    for (int round = 0; round < 6; ++round) {
        std::atomic<int> waiting{2};
        auto worker = [&waiting](std::string source) {
            --waiting;
            while (waiting.load() > 0)
                std::this_thread::yield();
            mendle(source.data(), const_cast<char *>("ASM"), nullptr, 1);
        };
        std::thread one(worker, "first.asm");
        std::thread two(worker, "second.asm");
        one.join();
        two.join();

        Outcome last;
        last.expanded = lf(fileBytes(dir.path() / file_kinds::kPreprocessorExpandedSource).value_or(""));
        last.lineInfo = lf(fileBytes(dir.path() / file_kinds::kPreprocessorLineInfo).value_or(""));
        last.errors = lf(fileBytes(dir.path() / file_kinds::kPreprocessorErrorFile).value_or(""));
        bool whole = false;
        for (const Outcome &one : alone)
            whole =
                whole || (last.expanded == one.expanded && last.lineInfo == one.lineInfo && last.errors == one.errors);
        ASSERT_TRUE(whole) << "round " << round;
    }
}

}  // namespace
