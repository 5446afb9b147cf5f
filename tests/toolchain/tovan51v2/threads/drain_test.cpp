// The build's thread assembles while the window's thread drains the queued
// lines, as the IDE does during a build, and fetches the status text.

#include "exports/export_fixture.h"
#include "toolchain/tovan51v2/tovan51v2.h"

#include "platform/recording_router.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr platform::WindowHandle Window = 7;
constexpr unsigned Notify = 1328;

// Whole lines put back together from pieces of a small buffer, so that
// lines are cut while the assembler queues more behind them.
void takeLines(std::vector<std::string> &lines)
{
    for (std::string &line : tovan51v2::test::takeQueuedLines<16>())
        lines.push_back(std::move(line));
}

TEST(Tovan51Threads, TheQueueIsDrainedWhileAnotherThreadAssembles)
{
    suite_test::ScratchDir dir;
    dir.enter();
    platform::RecordingRouter router;
    Tovan51SetNotifyOutputMsg(Window, Notify);
    std::vector<std::string> sources;
    for (int i = 0; i < 40; ++i) {
        sources.push_back("p" + std::to_string(i) + ".asm");
        dir.write(sources.back(), "CSEG AT 10h\nstart: SJMP start\nEND\n");
    }

    std::atomic<bool> done{false};
    std::vector<std::string> lines;
    std::string statusTexts;
    std::thread window([&] {
        while (!done.load()) {
            takeLines(lines);
            std::string text;
            Tovan51GetMsg(text);
            statusTexts += text;
            std::this_thread::yield();
        }
    });
    int result = -1;
    std::thread build([&] {
        result = Tovan51PreprocessAndAssembleAll(sources, "", 0);
        done = true;
    });
    build.join();
    window.join();
    takeLines(lines);

    EXPECT_EQ(result, 0);
    // The status text of each source's last step ends its progress line,
    // unless the window's thread fetched it first: either way it comes
    // once, and nothing else is lost or doubled.
    const std::string success = "Successful absolute assembly. Generating HEX file...";
    ASSERT_EQ(lines.size(), 2 * sources.size());
    std::size_t shown = 0;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        EXPECT_EQ(lines[2 * i], "Pass 1 error count = 0");
        const std::string start = "Assembling \"" + sources[i] + "\"...\n";
        EXPECT_TRUE(lines[2 * i + 1] == start || lines[2 * i + 1] == start + success) << lines[2 * i + 1];
        shown += lines[2 * i + 1] == start + success;
    }
    // The passes' own status may be fetched on the way too.
    const std::string passes = "Assembled in a Single Pass\n";
    for (std::size_t at; (at = statusTexts.find(passes)) != std::string::npos;)
        statusTexts.erase(at, passes.size());
    std::size_t fetched = 0;
    for (std::size_t at = statusTexts.find(success); at != std::string::npos; at = statusTexts.find(success, at + 1))
        ++fetched;
    EXPECT_EQ(statusTexts.size(), fetched * success.size()) << statusTexts;
    EXPECT_EQ(shown + fetched, sources.size());
    EXPECT_GE(router.posted(Notify).size(), 1u);
    Tovan51SetNotifyOutputMsg(platform::NoWindow, 0);
}

}  // namespace
