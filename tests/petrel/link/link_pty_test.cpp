// The link end to end on a pseudo-terminal, with the test monitor as the
// board: a download, then the monitor's records answered and shown.
#include "link_test_support.h"
#include "petrel/link/code_download.h"
#include "petrel/link/monitor_poll.h"
#include "petrel/sim/simulator.h"
#include "petrel_monitor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

using namespace petrel;
using namespace std::chrono_literals;

namespace {

// Both ends run in real time here: the board answers from the other side of a pseudo-terminal, so
// each wait below sleeps between steps and mostly has a deadline.
class LinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::openOn(port, board.path()));
        sim->ClearCode();
        sim->Start();
    }
    // Polls as the idle work does until the board has n answers.
    bool pollUntilAnswers(MonitorPoll &poll, std::size_t n)
    {
        // The deadline makes a missing answer a failed assertion instead of a hang. Answers
        // accumulate over a test, so n counts from its start.
        const auto limit = std::chrono::steady_clock::now() + 2s;
        while (board.answers().size() < n) {
            refreshes += poll.Poll(port, *sim) ? 1 : 0;
            if (std::chrono::steady_clock::now() > limit)
                return false;
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Declared before the port, so destroyed after it: the port goes while the board's end of the
    // line still exists.
    testtools::PetrelMonitor board;
    CMonitorPort port;
    std::unique_ptr<CSimulator> sim = std::make_unique<CSimulator>();
    int refreshes = 0;
};

}  // namespace

TEST_F(LinkTest, AHundredBytesGoAsTwoRecords)
{
    // Falling values, FFH down to 9CH, are all different, so a lost or shifted byte shows in the
    // image.
    for (int i = 0; i < 100; ++i)
        sim->StoreCode(i, static_cast<std::uint8_t>(0xFF - i), 0, 0);
    CodeDownload download(port, *sim);
    const auto limit = std::chrono::steady_clock::now() + 5s;
    // A failed download stays active until it is closed, so the loop has to test for Failed as
    // well.
    while (download.IsActive() && download.GetState() != DownloadState::Failed &&
           std::chrono::steady_clock::now() < limit) {
        download.Step();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(download.IsActive());
    EXPECT_EQ(download.GetRetryCount(), 0);
    EXPECT_EQ(download.GetStatusText().rfind("Download time ", 0), 0u) << download.GetStatusText();
    const auto records = board.records();
    ASSERT_EQ(records.size(), 2u);
    // A record carries at most 64 bytes: 40H bytes at 0000H, then the remaining 36 (24H) at 0040H.
    EXPECT_EQ(records[0].substr(0, 9), ":40000000");
    EXPECT_EQ(records[1].substr(0, 9), ":24004000");
    EXPECT_EQ(records[1].substr(records[1].size() - 2), "\r\n");
    const std::vector<std::uint8_t> image = board.image();
    ASSERT_EQ(image.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(image[static_cast<std::size_t>(i)], 0xFF - i);
}

TEST_F(LinkTest, ADamagedRecordIsAFailureThenSentAgain)
{
    sim->StoreCode(0, 0x12, 0, 0);
    // Silenced before the download starts; otherwise the board would acknowledge the first record
    // and there would be no resend.
    board.setSilent(true);
    CodeDownload download(port, *sim);
    while (download.GetState() != DownloadState::Sending)
        download.Step();
    // The board's failure reply, then silence: the record goes again.
    board.send(":1\r");
    // The failure reply only raises the fail count. The resend comes when the answer time runs
    // out, about a quarter of a second after the record went.
    while (download.GetRetryCount() == 0 && download.GetState() == DownloadState::Sending) {
        download.Step();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(download.GetFailCount(), 1);
    EXPECT_TRUE(board.waitForRecords(2, 1s));
    EXPECT_EQ(board.records()[0], board.records()[1]);
}

TEST_F(LinkTest, ARegisterReportIsAcknowledgedAndSelectsBank3)
{
    MonitorPoll poll;
    poll.Clear();
    // Low bytes come first: 34H 12H is PC 1234H. Then IE, ACC, SP, PSW, B, DPL and DPH; PSW 18H
    // selects bank 3, whose registers start at 18H.
    board.send(testtools::monitorFrame(4, 0, {0x34, 0x12, 0x81, 0xA5, 0x2F, 0x18, 0x07, 0xCD, 0xAB}));
    ASSERT_TRUE(pollUntilAnswers(poll, 1));
    EXPECT_EQ(board.answers(), "\x06");
    const core51::CpuState &s = sim->Cpu().state();
    EXPECT_EQ(s.pc, 0x1234);
    EXPECT_EQ(sim->GetRunTarget(), 0x1234);
    EXPECT_FALSE(sim->IsRunning());
    EXPECT_EQ(s.registerBankBase, 0x18);
    EXPECT_EQ(s.direct[core51::IE], 0x81);
    EXPECT_EQ(s.direct[core51::SP], 0x2F);
    EXPECT_EQ(s.direct[core51::B], 0x07);
    EXPECT_EQ(s.direct[core51::DPL], 0xCD);
    EXPECT_EQ(s.direct[core51::DPH], 0xAB);
    // ACC A5H has an even number of ones: parity clear.
    EXPECT_EQ(s.direct[core51::PSW], 0x18);
    EXPECT_TRUE(poll.Changed());
}

TEST_F(LinkTest, MemoryRecordsAndDamagedOnes)
{
    MonitorPoll poll;
    poll.Clear();
    // A copy, not a reference, so it keeps the memory as it was before the bad records.
    const core51::CpuState before = sim->Cpu().state();
    board.send(testtools::monitorFrame(1, 0x30, {0x11, 0x22, 0x33}, 1));  // checksum off by one
    board.send(testtools::monitorFrame(2, 0x30, {0x11}));                 // no such type
    // A poll handles one frame, so two refusals (NAK, 15H) take at least two polls.
    ASSERT_TRUE(pollUntilAnswers(poll, 2));
    EXPECT_EQ(board.answers(), "\x15\x15");
    EXPECT_FALSE(poll.Changed());
    EXPECT_EQ(std::memcmp(sim->Cpu().state().direct.data(), before.direct.data(), before.direct.size()), 0);

    // Noise before a frame and a frame in pieces; upper RAM and its end.
    board.send("\r\n>");
    // FEH and FFH take the first two bytes; 77H would land at 100H, past the end of RAM, yet the
    // record is still acknowledged.
    const std::string frame = testtools::monitorFrame(1, 0xFE, {0x5A, 0xA5, 0x77});
    board.send(frame.substr(0, 7));
    std::this_thread::sleep_for(20ms);
    // This poll sees only half a frame and must keep it; the 20 ms pause is far below the second
    // of silence that drops a partial frame.
    poll.Poll(port, *sim);
    board.send(frame.substr(7));
    ASSERT_TRUE(pollUntilAnswers(poll, 3));
    EXPECT_EQ(board.answers(), "\x15\x15\x06");
    // Read indirectly, because direct addresses from 80H up reach the special function registers
    // instead of upper RAM.
    EXPECT_EQ(sim->Cpu().ReadIndirect(0xFE), 0x5A);
    EXPECT_EQ(sim->Cpu().ReadIndirect(0xFF), 0xA5);
    EXPECT_TRUE(poll.Changed());
}
