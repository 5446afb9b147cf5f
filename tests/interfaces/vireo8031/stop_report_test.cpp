// Stop Debugging gives Stop and then Reset at once: the report of the
// stopped run must not reach the window after the Reset.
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
    void SetUp() override
    {
        chip.registerNotify(kFrame, kStopped, 1314);
        chip.init();
        chip.putCode(0, 0x80);  // SJMP to itself
        chip.putCode(1, 0xFE);
    }

    platform::RecordingRouter router;
    Simulator chip;
};

TEST_F(Vireo8031StopReport, StopAloneIsReported)
{
    chip.command(RunKind::SkipBreakpoints);
    chip.stop();
    ASSERT_TRUE(router.waitForPosted(kStopped, 1, std::chrono::seconds(20)));
    EXPECT_EQ(router.posted(kStopped).front().wParam, 0u);
}

TEST_F(Vireo8031StopReport, ResetAfterStopWithdrawsTheReport)
{
    // Whether the run ended before the Reset or not, no report may be
    // pending once the Reset has returned, and none may come later.
    for (int round = 0; round < 20; ++round) {
        chip.command(RunKind::SkipBreakpoints);
        chip.stop();
        // A Stop that follows a new command while the worker still winds
        // down the dropped run belongs to the new run and must end it.
        if (round % 2 == 1) {
            ASSERT_TRUE(router.waitForPosted(kStopped, 1, std::chrono::seconds(20))) << round;
        }
        chip.reset();
        EXPECT_TRUE(router.posted(kStopped).empty()) << round;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(router.posted(kStopped).empty());
}

TEST_F(Vireo8031StopReport, ReportsAlreadyHandledStay)
{
    router.setHandler([](const platform::Message &) { return std::intptr_t{0}; });
    chip.setProgramCounter(0x10, true);
    ASSERT_TRUE(router.waitForPosted(kStopped, 1, std::chrono::seconds(20)));
    platform::pumpMessages();
    chip.reset();
    EXPECT_EQ(router.posted(kStopped).size(), 1u);
}

}  // namespace
}  // namespace vireo
