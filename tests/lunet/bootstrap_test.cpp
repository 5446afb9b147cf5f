/*
 * Runs the bootstrap of a bare board against a fake monitor: handshake byte, script, skiff, then
 * the download and start of the monitor program. The fixture writes the three input files, and the
 * fake is given the same script and skiff texts to expect before the link is connected. The tests
 * then compare the return value with the reports posted to the window, the line rate, the fake's
 * memory image and the flags of the shared link object.
 */
#include "link_fixture.h"

#include <algorithm>

using namespace lunettest;
using Step = testtools::FakeMonitor::Step;

namespace {
const std::string kScript = "BOOT 0000\r\nFILL 0100 01FF 00\r\nEND\r\n";
const std::string kSkiff = ":100000007581307800E4F6D8FDC2AF020100000062\r\n:00000001FF\r\n";
// The data lies at 00C0H-00C3H and 0100H-0102H, so the received image ends at 0102H and is 103H
// bytes long.
const std::string kMonitorHex = ":0400C000020100C079\r\n:03010000758130D6\r\n:00000001FF\r\n";
}  // namespace

class BootstrapTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        lunetSetReportWindow(kReportWindow);
        script = writeFile("boot.scr", kScript);
        skiff = writeFile("skiff.hex", kSkiff);
        monitor = writeFile("monitor.hex", kMonitorHex);
    }

    // Describes a board that answers 'H' after the given number of zero bytes. With 2, the first
    // try gets no answer and one retry is reported.
    static testtools::FakeMonitor::Bootstrap bareBoard(int zeros = 1)
    {
        testtools::FakeMonitor::Bootstrap b;
        b.handshake = 'H';
        b.script = kScript;
        b.skiff = kSkiff;
        b.zerosBeforeHandshake = zeros;
        return b;
    }

    bool reported(const std::string &text) const
    {
        auto texts = reports();
        return std::find(texts.begin(), texts.end(), " " + text) != texts.end();
    }

    std::string script, skiff, monitor;
};

TEST_F(BootstrapTest, BringsUpTheMonitorAndReturnsToTheRateSetBefore)
{
    fake.expectBootstrap(bareBoard());
    connectOrFail();
    EXPECT_EQ(lunetBootstrapAndDownloadMonitor('H', script.c_str(), skiff.c_str(), monitor.c_str()), 1);
    // The whole list is compared, so a missing, extra or reordered report fails. Texts carry a
    // leading space, and the last one has a second space of its own.
    EXPECT_EQ(reports(),
              (std::vector<std::string>{
                  " Handshake byte received",
                  " Bootstrap script sent successfully...",
                  " Skiff sent successfully",
                  " Downloading :  (100 % completed)",
                  " File downloaded successfully",
                  " Bootstrap successful...",
                  "  monitor ready...",
              }));
    // One rate command is sent, for code 2, which is 57600 baud; the line and the stored setting
    // must both end there.
    EXPECT_EQ(fake.rateCommands(), std::vector<std::string>{"B2"});
    EXPECT_EQ(fake.pty().lineRate(), 57600);
    EXPECT_EQ(lunetGetBaudRate(), 2);
    EXPECT_EQ(lunetConnectStatus(), 1);
    const auto image = fake.image();
    ASSERT_EQ(image.size(), 0x103u);
    EXPECT_EQ(image[0xC0], 0x02);
    EXPECT_EQ(image[0x102], 0x30);
    for (const auto &record : fake.records())
        EXPECT_EQ(record.start, ':');
    // Success must leave the link out of binary mode, with notices on and no wait pending.
    EXPECT_FALSE(lunet::link().binaryMode.load());
    EXPECT_TRUE(lunet::link().notifySwitch.load());
    EXPECT_FALSE(lunet::link().syncWait.load());
}

TEST_F(BootstrapTest, TheXVariantStaysAt19200)
{
    fake.expectBootstrap(bareBoard());
    connectOrFail();
    // This variant sends no rate command, so the line keeps 19200 baud, which is code 6.
    EXPECT_EQ(lunetXBootstrapAndDownloadMonitor('H', script.c_str(), skiff.c_str(), monitor.c_str()), 1);
    EXPECT_TRUE(fake.rateCommands().empty());
    EXPECT_EQ(fake.pty().lineRate(), 19200);
    EXPECT_EQ(lunetGetBaudRate(), 6);
}

TEST_F(BootstrapTest, AHandshakeAfterTheSecondZeroStillSucceeds)
{
    fake.expectBootstrap(bareBoard(2));
    connectOrFail();
    EXPECT_EQ(lunetXBootstrapAndDownloadMonitor('H', script.c_str(), skiff.c_str(), monitor.c_str()), 1);
    auto texts = reports();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), " No handshake byte... Trying again..."), 1);
}

// Makes one step fail per round and checks the last report. A missing prompt after the skiff adds
// no text of its own, so there the last report is still the success of the skiff, and only the
// return value 0 tells of the failure.
TEST_F(BootstrapTest, FailsAtEachStepWithItsText)
{
    const struct {
        Step step;
        std::string last;
    } cases[] = {
        {Step::Handshake, "Handshake byte not received. RESET and try again"},
        {Step::Script, "Cannot send bootstrap script. RESET and try again"},
        {Step::Skiff, "Cannot send skiff. RESET and try again"},
        {Step::SkiffPrompt, "Skiff sent successfully"},
        {Step::MonitorDownload, "Timeout: Acknowledge not received! RESET and try again"},
        {Step::MonitorStart, " monitor not responding... RESET and try again"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.last);
        // Each round gets its own board, a reset link and an emptied router, so no state or report
        // of an earlier failure can satisfy the checks. The short timeout keeps steps that end by
        // waiting from slowing the test.
        testtools::FakeMonitor board;
        board.expectBootstrap(bareBoard());
        board.failAt(c.step);
        lunet::link().reset();
        lunet::link().waitTimeoutMs = kShortTimeoutMs;
        lunetSetPortPath(board.path().c_str());
        router.clear();
        ASSERT_EQ(lunetConnect(), 1);
        EXPECT_EQ(lunetBootstrapAndDownloadMonitor('H', script.c_str(), skiff.c_str(), monitor.c_str()), 0);
        EXPECT_EQ(reports().back(), " " + c.last);
        // Even when the monitor has been downloaded but does not start, the rate stays at 19200:
        // no rate command may go out before the monitor has answered.
        EXPECT_EQ(board.pty().lineRate(), 19200);
        EXPECT_TRUE(board.rateCommands().empty());
        EXPECT_FALSE(lunet::link().binaryMode.load());
        EXPECT_TRUE(lunet::link().notifySwitch.load());
        // The link is closed while this round's board still exists; the board is destroyed at the
        // end of the loop body.
        lunetDisconnect();
    }
}

TEST_F(BootstrapTest, AMissingScriptIsReported)
{
    fake.expectBootstrap(bareBoard());
    connectOrFail();
    // Only the script is absent; the other two files are valid, so the message has to name this
    // path.
    const std::string missing = (dir / "none.scr").string();
    EXPECT_EQ(lunetBootstrapAndDownloadMonitor('H', missing.c_str(), skiff.c_str(), monitor.c_str()), 0);
    EXPECT_TRUE(beepedWith("Cannot open file " + missing));
}
