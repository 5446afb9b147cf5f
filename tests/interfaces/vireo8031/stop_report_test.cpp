// The report of a stopped run is held back for a moment, so the Reset that
// Stop Debugging gives right after the Stop can discard it.
#include "simulator.h"

#include "platform/recording_router.h"

#include <gtest/gtest.h>

#include <thread>

namespace vireo {
namespace {

constexpr platform::WindowHandle kFrame = 0x51;
constexpr unsigned kStopped = 1313;

class Vireo8031StopReport : public ::testing::Test {
protected:
    void SetUp() override {
        chip.registerNotify(kFrame, kStopped, 1314);
        chip.init();
        chip.putCode(0, 0x80);  // SJMP to itself
        chip.putCode(1, 0xFE);
    }

    platform::RecordingRouter router;
    // Long enough that no pause between two calls of the test reaches it.
    Simulator chip{Simulator::Options{std::chrono::milliseconds(1000), 1000}};
};

TEST_F(Vireo8031StopReport, StopAloneIsReportedAfterTheDelay) {
    chip.command(RunKind::SkipBreakpoints);
    chip.stop();
    ASSERT_TRUE(router.waitForPosted(kStopped, 1, std::chrono::seconds(20)));
    EXPECT_EQ(router.posted(kStopped).front().wParam, 0u);
}

TEST_F(Vireo8031StopReport, ResetRightAfterStopDiscardsTheReport) {
    chip.command(RunKind::SkipBreakpoints);
    chip.stop();
    chip.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(router.posted(kStopped).empty());
}

TEST_F(Vireo8031StopReport, ACommandRightAfterStopReplacesTheReport) {
    chip.command(RunKind::SkipBreakpoints);
    chip.stop();
    chip.setProgramCounter(0x1234, true);
    ASSERT_TRUE(router.waitForPosted(kStopped, 1, std::chrono::seconds(20)));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_EQ(router.posted(kStopped).size(), 1u);
    EXPECT_EQ(router.posted(kStopped).front().wParam, 0x1234u);
}

}  // namespace
}  // namespace vireo
