// The TTY bar's link and the download thread against the test board on a
// real pseudo-terminal.

#include "board_programs.h"
#include "interfaces/vantor/vantor.h"
#include "lunet/lunet.h"
#include "platform/recording_router.h"
#include "plover51/shell/private_messages.h"
#include "plover51/board/download_job.h"
#include "plover51/board/tty_connection.h"
#include "target_fixture.h"
#include "test_board.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace plover51 {
namespace {

using namespace std::chrono_literals;
using debugtest::kPatience;
using test::countingProgram;
using test::kEchoProgram;

constexpr platform::WindowHandle kFrame = 0x61;
constexpr platform::WindowHandle kTerminal = 0x62;
constexpr platform::WindowHandle kDialog = 0x63;

// Joins a TtyConnection to the test board through port 2. The router's handler plays the terminal
// window and gathers what the board sends, while the notices record what the connection asks,
// clears and reports.
class TtyLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        router.setHandler([this](const platform::Message &m) -> std::intptr_t {
            if (m.window != kTerminal || m.id != WM_MONITOR_CHARS)
                return 0;
            // One message may stand for more characters than the buffer holds, so the loop reads
            // on while more is set. It also stops when nothing was read, so it cannot spin on a
            // set flag. The lock pairs with the one in terminalText().
            char text[256];
            int more = 0;
            int n = 0;
            do {
                n = VantorGetChars(text, sizeof text, &more);
                std::lock_guard lock(mutex);
                received.append(text, n > 0 ? static_cast<std::size_t>(n) : 0);
            } while (more && n > 0);
            return 1;
        });
        // The index is the port number less one: devices[1] is the port reported as COM2 and as 2
        // by lunetGetPort().
        settings.devices[1] = board.path();
        TtyConnection::Notices notices;
        // closeAnswer is read at the time of the call, so a test can change the user's reply
        // between two calls of Connect().
        notices.askClose = [this] {
            ++asked;
            return closeAnswer;
        };
        notices.clearTerminal = [this] { ++cleared; };
        notices.statusText = [this](const std::string &text) { statuses.push_back(text); };
        connection = std::make_unique<TtyConnection>(settings, std::move(notices));
        connection->setTerminal(kTerminal);
    }

    void TearDown() override
    {
        // The connection goes first because its notices point into this fixture. The calls after
        // it clear what the Vantor and lunet libraries keep outside the fixture, so the next test
        // starts without a link. The handler also captures this and is removed last.
        connection.reset();
        VantorRegisterLunetNotify(0, 0, 0);
        lunetDisconnect();
        lunetSetPortPath(nullptr);
        router.setHandler(nullptr);
    }

    // Pumps, as the window's thread does, until the condition holds.
    bool eventually(const std::function<bool()> &condition)
    {
        const auto end = std::chrono::steady_clock::now() + kPatience;
        while (!condition()) {
            // The condition is tested before the clock, so one that already holds returns at once
            // without pumping any message.
            if (std::chrono::steady_clock::now() > end)
                return false;
            platform::pumpMessages();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    std::string terminalText()
    {
        std::lock_guard lock(mutex);
        return received;
    }

    std::string hexFile(const std::string &source) { return scratch.assemble("program", source) + ".hex"; }

    platform::RecordingRouter router;
    testtools::TestBoard board;
    debugtest::ScratchFolder scratch;
    TtySettings settings;
    std::unique_ptr<TtyConnection> connection;
    std::mutex mutex;
    std::string received;
    std::vector<std::string> statuses;
    int asked = 0;
    int cleared = 0;
    bool closeAnswer = true;
};

TEST_F(TtyLinkTest, ConnectingPostsTheLinkAndTypedCharactersReachTheBoard)
{
    ASSERT_TRUE(connection->Connect());
    EXPECT_EQ(statuses.back(), "COM2  9600");
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(lunetGetPort(), 2);
    // This is the divisor, not the rate: 115200 / 12 = 9600. The next test sets 6, which gives
    // 19200.
    EXPECT_EQ(lunetGetBaudRate(), 12);

    ASSERT_EQ(VantorDownload(hexFile(kEchoProgram).c_str()), 1);
    ASSERT_EQ(VantorRun(0), 1);
    for (char c : std::string("HAL\x03"))
        TypeCharacter(c, kFrame);
    ASSERT_TRUE(eventually([&] { return terminalText().size() >= 4; })) << terminalText();
    // The board's program sends each character back raised by one: H, A, L and 0x03 become I, B, M
    // and 0x04. The answer therefore cannot be mistaken for a local echo of what was typed.
    EXPECT_EQ(terminalText(), "IBM\x04");
    EXPECT_TRUE(router.posted(WM_SIM_TTY_CHAR).empty());

    // The same settings again: nothing asked, nothing reopened.
    EXPECT_TRUE(connection->Connect());
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(statuses.back(), "COM2  9600");

    // Without a link a typed character goes to the frame for the simulator.
    connection->Disconnect();
    EXPECT_EQ(statuses.back(), "Disconnected");
    TypeCharacter('\x81', kFrame);
    const auto typed = router.posted(WM_SIM_TTY_CHAR);
    ASSERT_EQ(typed.size(), 1u);
    EXPECT_EQ(typed[0].window, kFrame);
    // Where char is signed, '\x81' is negative. The message must carry 0x81 itself and not a
    // sign-extended value.
    EXPECT_EQ(typed[0].wParam, 0x81u);
}

TEST_F(TtyLinkTest, AnotherRateAsksBeforeTheLinkIsClosed)
{
    ASSERT_TRUE(connection->Connect());
    settings.divisor = 6;
    closeAnswer = false;
    // Connect() still returns true when the user declines, because the old link stays open at its
    // old rate.
    EXPECT_TRUE(connection->Connect());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(lunetGetBaudRate(), 12);
    EXPECT_EQ(statuses.back(), "COM2  9600");

    closeAnswer = true;
    EXPECT_TRUE(connection->Connect());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(lunetGetBaudRate(), 6);
    EXPECT_EQ(statuses.back(), "COM2  19200");
    EXPECT_EQ(cleared, 1) << "the terminal is cleared only when a closed link opens";
}

TEST_F(TtyLinkTest, ADeviceThatCannotBeOpenedLeavesTheLinkClosed)
{
    settings.devices[1] = scratch / "no-such-device";
    EXPECT_FALSE(connection->Connect());
    EXPECT_FALSE(connection->connected());
    EXPECT_EQ(statuses.back(), "Disconnected");
    EXPECT_EQ(cleared, 0);
}

TEST_F(TtyLinkTest, ADownloadReportsItsProgressAndEndsAsDone)
{
    ASSERT_TRUE(connection->Connect());
    DownloadJob job;
    ASSERT_TRUE(job.Start({hexFile(countingProgram(1024)), DownloadMode::Hex, 0, 10, -1, kDialog}));
    // The message is posted from the job's thread, so the test waits for it first and then joins
    // the thread with Wait(), after which started() must be false.
    ASSERT_TRUE(router.waitForPosted(WM_DOWNLOAD_DONE, 1, kPatience));
    job.Wait();
    EXPECT_FALSE(job.started());

    const auto progress = router.posted(WM_DOWNLOAD_PROGRESS);
    // At least three messages means a start, an end and something between. wParam is the position
    // and lParam the total, so the position must rise strictly from 0 to a total that never
    // changes.
    ASSERT_GE(progress.size(), 3u);
    const std::intptr_t total = progress.front().lParam;
    EXPECT_EQ(progress.front().wParam, 0u);
    EXPECT_GT(total, 0);
    for (std::size_t i = 1; i < progress.size(); ++i) {
        EXPECT_GT(progress[i].wParam, progress[i - 1].wParam);
        EXPECT_EQ(progress[i].lParam, total);
    }
    EXPECT_EQ(progress.back().wParam, static_cast<std::uintptr_t>(total));
    const auto done = router.posted(WM_DOWNLOAD_DONE);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].window, kDialog);
    EXPECT_EQ(done[0].wParam, static_cast<std::uintptr_t>(DownloadDone));
    // The messages only show what the job reported; reading the board's code memory shows that all
    // 1024 bytes arrived at their addresses.
    board.inspect([](testtools::BoardMonitor &m) {
        for (int i = 0; i < 1024; ++i)
            ASSERT_EQ(m.code()[i], test::countingByte(i)) << i;
    });
}

TEST_F(TtyLinkTest, CancelEndsTheDownloadAndJoinsItsThread)
{
    ASSERT_TRUE(connection->Connect());
    // The delay slows each acknowledgement, so that the 4096-byte download is still under way when
    // it is cancelled.
    board.setAcknowledgeDelay(50ms);
    DownloadJob job;
    ASSERT_TRUE(job.Start({hexFile(countingProgram(4096)), DownloadMode::Hex, 0, 10, -1, kDialog}));
    // Two progress messages show that the transfer is really running, which sets this test apart
    // from the next one.
    ASSERT_TRUE(router.waitForPosted(WM_DOWNLOAD_PROGRESS, 2, kPatience));
    const auto begun = std::chrono::steady_clock::now();
    job.Cancel();
    EXPECT_FALSE(job.started());
    EXPECT_LT(std::chrono::steady_clock::now() - begun, 5s);
    // Read without waiting: this works only because Cancel() returns after the thread has ended.
    const auto done = router.posted(WM_DOWNLOAD_DONE);
    ASSERT_EQ(done.size(), 1u) << "the thread has posted its result before it was joined";
    EXPECT_EQ(done[0].wParam, static_cast<std::uintptr_t>(DownloadFailed));
    const auto progress = router.posted(WM_DOWNLOAD_PROGRESS);
    // A cancelled download closes with a progress of 0 out of 0, whereas a finished one closes
    // with the position equal to the total.
    EXPECT_EQ(progress.back().wParam, 0u);
    EXPECT_EQ(progress.back().lParam, 0);
}

TEST_F(TtyLinkTest, CancelBeforeTheLibraryBeganStillEndsTheDownload)
{
    ASSERT_TRUE(connection->Connect());
    board.setAcknowledgeDelay(50ms);
    DownloadJob job;
    ASSERT_TRUE(job.Start({hexFile(countingProgram(4096)), DownloadMode::Hex, 0, 10, -1, kDialog}));
    // Nothing is awaited after Start(), so the request may come before the thread has entered the
    // library. It must not get lost: the job still has to end as failed, with exactly one final
    // message.
    job.Cancel();
    const auto done = router.posted(WM_DOWNLOAD_DONE);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].wParam, static_cast<std::uintptr_t>(DownloadFailed));
}

}  // namespace
}  // namespace plover51
