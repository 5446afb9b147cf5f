// The download's timing, on a line the test drives by hand and a clock it
// moves itself. (On a real pseudo-terminal: link_pty_test.cpp.)
#include "link_test_support.h"
#include "petrel/link/code_download.h"
#include "petrel/sim/simulator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace petrel;

namespace {

// What the download did to the line, stamped with the clock.
class ScriptedLine : public SerialDevice {
public:
    explicit ScriptedLine(const Clock &clock) : clock_(clock) {}

    bool Open(const std::string &, int, int) override { return open_ = true; }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    bool SetRate(int) override { return true; }
    bool SetStopBits(int) override { return true; }
    void SetDtr(bool on) override { note(on ? "DTR on" : "DTR off"); }
    void SetRts(bool on) override { note(on ? "RTS on" : "RTS off"); }
    void PurgeInput() override { incoming.clear(); }
    std::size_t Waiting() const override { return incoming.size(); }
    std::size_t Read(void *buffer, std::size_t n) override
    {
        n = std::min(n, incoming.size());
        incoming.copy(static_cast<char *>(buffer), n);
        incoming.erase(0, n);
        return n;
    }
    bool Write(const void *data, std::size_t n) override
    {
        written.emplace_back(static_cast<const char *>(data), n);
        note("record");
        return true;
    }

    std::vector<std::string> events;  // "<ms> <what>"
    std::vector<std::string> written;
    std::string incoming;

private:
    void note(const char *what) { events.push_back(std::to_string(clock_.Now() - kStart) + " " + what); }

    static constexpr Millis kStart = 100000;
    const Clock &clock_;
    bool open_ = false;
};

class CodeDownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto device = std::make_unique<ScriptedLine>(clock);
        line = device.get();
        port = std::make_unique<CMonitorPort>(std::move(device));
        ASSERT_TRUE(port->Open(0));
        sim->ClearCode();
    }
    void program(int size, int at = 0)
    {
        for (int i = 0; i < size; ++i)
            sim->StoreCode(at + i, static_cast<std::uint8_t>(i), 0, 0);
    }
    // Steps every millisecond until the state is reached or the time is up.
    void stepUntil(CodeDownload &download, DownloadState state, Millis limit = 10000)
    {
        for (Millis t = 0; t < limit && download.GetState() != state && download.IsActive(); ++t) {
            clock.advance(1);
            download.Step();
        }
        ASSERT_EQ(download.GetState(), state);
    }

    test::ManualClock clock;
    std::unique_ptr<CSimulator> sim = std::make_unique<CSimulator>();
    ScriptedLine *line = nullptr;
    std::unique_ptr<CMonitorPort> port;
};

}  // namespace

TEST_F(CodeDownloadTest, ResetAndDownloadModeLinesInTheirOrder)
{
    program(100);
    {
        CodeDownload download(*port, *sim, clock);
        stepUntil(download, DownloadState::Sending);
        // Answer each record as the board does.
        for (int i = 0; i < 2; ++i) {
            line->incoming = ":0\r\n";
            clock.advance(1);
            download.Step();
        }
        stepUntil(download, DownloadState::Closing);
        EXPECT_EQ(download.GetProgressText(), "Sending bytes at address: 100");
        EXPECT_EQ(download.GetStatusText(), "Download time 557 mS");
        clock.advance(1000);
        download.Step();
        EXPECT_TRUE(download.IsActive());
        clock.advance(1);
        download.Step();
        EXPECT_FALSE(download.IsActive());
    }
    const std::vector<std::string> expected = {
        "0 DTR off",                    // reset on
        "101 RTS on",                   // after more than 100 ms
        "302 DTR on",                   // a reset pulse of more than 200 ms
        "503 record",                   // settled for more than 200 ms
        "504 record",                   // the first answered
        "506 DTR off",                  // the second answered: reset on
        "557 RTS off",                  // 50 ms later
        "1558 RTS off", "1558 DTR on",  // the window goes: the board starts from reset
    };
    EXPECT_EQ(line->events, expected);
    ASSERT_EQ(line->written.size(), 2u);
    EXPECT_EQ(line->written[0].substr(0, 9), ":40000000");
    EXPECT_EQ(line->written[1].substr(0, 9), ":24004000");
}

// Between steps the download waits for the board's answer and the time its
// state runs out; a step at that time moves it on.
TEST_F(CodeDownloadTest, EachStateSaysWhatItWaitsFor)
{
    program(10);
    CodeDownload download(*port, *sim, clock);
    EXPECT_EQ(download.Wait(), (LinkWait{.after = 101}));
    clock.advance(40);
    EXPECT_EQ(download.Wait(), (LinkWait{.after = 61}));
    const auto stepAtTheWait = [&] {
        clock.advance(download.Wait().after);
        download.Step();
    };
    stepAtTheWait();
    EXPECT_EQ(download.GetState(), DownloadState::ResetPulse);
    EXPECT_EQ(download.Wait(), (LinkWait{.after = 201}));
    stepAtTheWait();
    stepAtTheWait();
    ASSERT_EQ(download.GetState(), DownloadState::Sending);
    EXPECT_EQ(download.Wait(), (LinkWait{.line = true, .after = 251}));
    for (int resend = 0; resend <= CodeDownload::kMaxResends; ++resend)
        stepAtTheWait();
    ASSERT_EQ(download.GetState(), DownloadState::Failed);
    EXPECT_EQ(download.Wait(), LinkWait{});  // only the user goes on
}

TEST_F(CodeDownloadTest, AProgramHighUpIsSentFromZeroWithItsGaps)
{
    sim->StoreCode(0x8000, 0xA5, 0, 0);
    CodeDownload download(*port, *sim, clock);
    stepUntil(download, DownloadState::Sending);
    EXPECT_EQ(download.GetEndAddress(), 0x8001);
    for (int step = 0; step < 1000 && download.GetState() == DownloadState::Sending; ++step) {
        line->incoming = ":0\r\n";
        clock.advance(1);
        download.Step();
    }
    EXPECT_EQ(download.GetState(), DownloadState::Finishing);
    ASSERT_EQ(line->written.size(), 0x8000u / 64 + 1);
    EXPECT_EQ(line->written[1].substr(0, 11), ":4000400000");
    EXPECT_EQ(line->written.back(), ":01800000A5DA\r\n");
}

TEST_F(CodeDownloadTest, FiveResendsAQuarterSecondApartThenFailure)
{
    program(10);
    CodeDownload download(*port, *sim, clock);
    stepUntil(download, DownloadState::Sending);
    const std::string first = line->written.at(0);
    std::vector<Millis> sentAt = {clock.now};
    std::vector<std::string> statuses;
    for (Millis t = 0; t < 5000 && download.GetState() == DownloadState::Sending; ++t) {
        clock.advance(1);
        download.Step();
        if (line->written.size() > sentAt.size()) {
            sentAt.push_back(clock.now);
            statuses.push_back(download.GetStatusText());
        }
    }
    EXPECT_EQ(download.GetState(), DownloadState::Failed);
    EXPECT_EQ(download.GetStatusText(), "Code transfer failed.");
    ASSERT_EQ(sentAt.size(), 6u);
    for (std::size_t i = 1; i < sentAt.size(); ++i) {
        EXPECT_EQ(sentAt[i] - sentAt[i - 1], 251);
        EXPECT_EQ(line->written[i], first);
        EXPECT_EQ(statuses[i - 1], "Retry Count: " + std::to_string(i));
    }
    EXPECT_EQ(clock.now - sentAt.back(), 251);
    // Nothing more happens until the dialog is closed.
    clock.advance(5000);
    download.Step();
    EXPECT_EQ(line->written.size(), 6u);
    EXPECT_TRUE(download.IsActive());
}

TEST_F(CodeDownloadTest, RepliesThatAreNoAcknowledgement)
{
    program(10);
    CodeDownload download(*port, *sim, clock);
    stepUntil(download, DownloadState::Sending);

    // A failure reply counts once, however many steps it stays in the text.
    line->incoming = ":E\r";
    for (int i = 0; i < 10; ++i) {
        clock.advance(1);
        download.Step();
    }
    EXPECT_EQ(download.GetFailCount(), 1);
    EXPECT_EQ(download.GetStatusText(), "Fail Count: 1, :E\r");
    line->incoming = "junk:F\r";
    clock.advance(1);
    download.Step();
    EXPECT_EQ(download.GetFailCount(), 2);
    EXPECT_EQ(download.GetStatusText(), "Fail Count: 2, :F\r");

    // Without a colon, or a colon at the very end, nothing is taken; the
    // record goes again when its time is up.
    line->incoming = "0000";
    clock.advance(1);
    download.Step();
    line->incoming = "0:";
    clock.advance(1);
    download.Step();
    EXPECT_EQ(download.GetAddress(), 0);
    EXPECT_EQ(line->written.size(), 1u);
    clock.advance(250);
    download.Step();
    EXPECT_EQ(line->written.size(), 2u);
    EXPECT_EQ(download.GetStatusText(), "Retry Count: 1");

    // A reply longer than the text holds is cut, not overrun: its end is
    // lost, and the record goes again.
    line->incoming = std::string(3000, 'x') + ":0\r\n";
    clock.advance(1);
    download.Step();
    clock.advance(1);
    download.Step();
    EXPECT_EQ(download.GetAddress(), 0);
    clock.advance(250);
    download.Step();
    EXPECT_EQ(download.GetStatusText(), "Retry Count: 2");
    // The answer at last.
    line->incoming = ":0\r\n";
    clock.advance(1);
    download.Step();
    EXPECT_EQ(download.GetAddress(), 10);
    EXPECT_EQ(download.GetRetryCount(), 0);
}

TEST_F(CodeDownloadTest, ClosingEarlyReleasesTheBoard)
{
    program(10);
    auto download = std::make_unique<CodeDownload>(*port, *sim, clock);
    stepUntil(*download, DownloadState::ResetPulse);
    line->events.clear();
    download.reset();
    EXPECT_EQ(line->events, (std::vector<std::string>{"101 RTS off", "101 DTR on"}));
}
