// When the monitor poll drops bytes and refreshes the views: a silence
// measured on a clock the test moves, bytes on a real pseudo-terminal.
#include "link_test_support.h"
#include "petrel/link/monitor_poll.h"
#include "petrel/sim/simulator.h"
#include "petrel_monitor.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace petrel;
using namespace std::chrono_literals;

namespace {

class PollTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::openOn(port, board.path()));
        sim->Start();
        poll.Clear();
        tick(0);  // the first poll after a clear
    }
    // One poll, the clock moved first.
    bool tick(Millis ms)
    {
        clock.advance(ms);
        return poll.Poll(port, *sim);
    }
    // Bytes of no whole frame, polled into the ring.
    void arrive(const std::string &bytes)
    {
        const int expected = port.GetBufferedCount() + static_cast<int>(bytes.size());
        board.send(bytes);
        const auto limit = std::chrono::steady_clock::now() + 1s;
        while (port.GetBufferedCount() < expected && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(1ms);
            tick(0);
        }
    }
    // Polls, the clock standing still, until the board has n answers.
    bool pollUntilAnswers(std::size_t n)
    {
        const auto limit = std::chrono::steady_clock::now() + 1s;
        while (board.answers().size() < n && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(1ms);
            tick(0);
        }
        return board.answers().size() >= n;
    }

    test::ManualClock clock;
    testtools::PetrelMonitor board;
    CMonitorPort port;
    std::unique_ptr<CSimulator> sim = std::make_unique<CSimulator>();
    MonitorPoll poll{clock};
};

}  // namespace

TEST_F(PollTest, APartialFrameIsDroppedAfterASecondOfSilence)
{
    arrive(":0300");
    EXPECT_EQ(port.GetBufferedCount(), 5);
    EXPECT_FALSE(tick(1000));  // silence of 1000 ms: kept
    EXPECT_EQ(port.GetBufferedCount(), 5);
    EXPECT_FALSE(tick(1));  // more than 1000 ms: gone
    EXPECT_TRUE(port.IsBufferEmpty());
    // The rest of that frame alone is no frame.
    arrive("30001122336\n");
    tick(0);
    EXPECT_EQ(board.answers(), "");
}

TEST_F(PollTest, TheViewsRefreshOnceTheBoardIsQuiet)
{
    EXPECT_EQ(poll.Wait(), (LinkWait{.line = true}));  // nothing to refresh: only the board
    board.send(testtools::monitorFrame(1, 0x40, {0x99}));
    ASSERT_TRUE(pollUntilAnswers(1));
    EXPECT_TRUE(poll.Changed());
    EXPECT_EQ(poll.Wait(), (LinkWait{.line = true, .after = 501}));
    clock.advance(200);
    EXPECT_EQ(poll.Wait(), (LinkWait{.line = true, .after = 301}));
    EXPECT_FALSE(tick(300));  // 500 ms: not yet quiet
    EXPECT_TRUE(tick(1));     // quiet: one refresh
    EXPECT_FALSE(poll.Changed());
    EXPECT_EQ(poll.Wait(), (LinkWait{.line = true}));
    EXPECT_FALSE(tick(100));  // and no more
}

TEST_F(PollTest, OneFramePerPoll)
{
    board.send(testtools::monitorFrame(1, 0x40, {1}) + testtools::monitorFrame(1, 0x41, {2}));
    std::this_thread::sleep_for(50ms);
    tick(0);
    EXPECT_TRUE(board.waitForAnswers(1, 1s));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(board.answers(), "\x06");
    tick(0);
    EXPECT_TRUE(board.waitForAnswers(2, 1s));
    EXPECT_EQ(sim->Cpu().ReadIndirect(0x41), 2);
}

TEST(ApplyMonitorRecord, AShortRegisterReportSetsWhatItHolds)
{
    auto sim = std::make_unique<CSimulator>();
    sim->Start();
    sim->Cpu().WriteDirect(core51::SP, 0x55);
    ApplyMonitorRecord(*sim, {MonitorRecord::kRegisters, 0, {0x00, 0x20, 0x80, 0x01}});
    EXPECT_EQ(sim->Cpu().state().pc, 0x2000);
    EXPECT_EQ(sim->Cpu().state().direct[core51::ACC], 0x01);
    EXPECT_EQ(sim->Cpu().state().direct[core51::PSW] & 1, 1);  // the parity of ACC
    EXPECT_EQ(sim->Cpu().state().direct[core51::SP], 0x55);
    ApplyMonitorRecord(*sim, {MonitorRecord::kRegisters, 0, {0x99}});
    EXPECT_EQ(sim->Cpu().state().pc, 0x2000);
}
