/*
 * Tests the calls that wait for the board's answer, alone or after sending a command, and the
 * reports kept for the caller. A wait takes bytes out of RawRing while it pumps the caller's
 * messages, and the fixture uses that pumping to make bytes arrive at a known moment. The plain
 * waits return 0 when satisfied and 1 on timeout, whereas the combined send-and-wait calls return
 * 1 for success and 0 for failure. The fake board echoes what it gets before it answers, so
 * expected contents may include the echo.
 */
#include "link_fixture.h"

#include "waits.h"

#include <cstring>
#include <functional>
#include <memory>

using namespace lunettest;

namespace {
// A message number of the tests' own, distinct from the link's notices such as 1025 and 1027, so
// the handler reacts to the fixture's post alone.
constexpr unsigned kKick = 77;
}

class ExchangeTest : public LinkTest {
protected:
    // Runs action on the caller's thread from inside the next wait, when it
    // pumps messages: the wait is then surely running.
    void duringWait(std::function<void()> action)
    {
        // The action is captured by value because the handler stays installed after this function
        // returns. A later call replaces it.
        router.setHandler([action](const platform::Message &m) {
            if (m.id == kKick)
                action();
            return std::intptr_t{0};
        });
        // Posted rather than sent: the message lies in the queue until a wait pumps it, which is
        // what ties the action to a running wait.
        platform::postMessage(kCharWindow, kKick);
    }

    // The board sends bytes during the next wait, and they are in RawRing
    // before the wait looks again, however slow the machine.
    void arriveDuringWait(std::string bytes)
    {
        duringWait([this, bytes] {
            fake.send(bytes);
            // The level is compared with the size of this batch, so the ring should be empty
            // beforehand; older bytes would end this inner wait too early.
            eventually([&] { return lunetInBufferLevel() >= static_cast<int>(bytes.size()); });
        });
    }

    std::vector<std::uintptr_t> bytesShownTo(platform::WindowHandle window) const
    {
        std::vector<std::uintptr_t> bytes;
        for (const platform::Message &m : router.sent())
            if (m.window == window && m.id == LUNET_WAIT_CHAR_MSG)
                bytes.push_back(m.wParam);
        return bytes;
    }
};

TEST_F(ExchangeTest, WaitForConsumesEveryByteUpToTheCharacter)
{
    connectOrFail();
    arriveDuringWait("ab.");
    EXPECT_EQ(lunetWaitFor('.', kCharWindow, 1000), 0);
    // The bytes ahead of the '.' are used up along with it, so a later wait cannot find them
    // again.
    EXPECT_EQ(lunetInBufferLevel(), 0);
    EXPECT_EQ(bytesShownTo(kCharWindow), (std::vector<std::uintptr_t>{'a', 'b', '.'}));
}

TEST_F(ExchangeTest, WaitForTimesOutAfterItsTime)
{
    connectOrFail();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(lunetWaitFor('.', 0, 1000), 1);
    // Only the lower bound is checked, since a busy machine may return later.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 1000ms);
    EXPECT_FALSE(lunet::link().syncWait.load());
}

TEST_F(ExchangeTest, TheWindowSeesBytesSignExtended)
{
    connectOrFail();
    arriveDuringWait("\xE9.");
    EXPECT_EQ(lunetWaitFor('.', kCharWindow, 1000), 0);
    // 0xE9 is 233 unsigned but -23 as a signed char. Widening keeps the sign, so the window gets a
    // value with its upper bits set, not 233.
    EXPECT_EQ(bytesShownTo(kCharWindow),
              (std::vector<std::uintptr_t>{static_cast<std::uintptr_t>(std::intptr_t{-23}), '.'}));
}

TEST_F(ExchangeTest, AStringIsFoundWithBytesBetweenItsCharacters)
{
    connectOrFail();
    // '1' matches, 'x' is passed over and '6' completes the string. In the second round '6' comes
    // too early and is passed over, '1' matches, and no '6' follows, so the wait times out.
    arriveDuringWait("1x6");
    EXPECT_EQ(lunet::waitForString("16", 0, 1000), 0);
    arriveDuringWait("61");
    EXPECT_EQ(lunet::waitForString("16", 0, kShortTimeoutMs), 1);
}

TEST_F(ExchangeTest, GetStrOfSizeTimingOutKeepsWhatCameAndPutsBothSwitchesBack)
{
    connectOrFail();
    // Both switches start at each value in turn, so a call that restored a fixed default would
    // fail one of the passes.
    for (bool before : {false, true}) {
        SCOPED_TRACE(before);
        lunet::link().notifySwitch = before;
        lunet::link().syncWait = before;
        char buf[5];
        std::memset(buf, '-', sizeof buf);
        arriveDuringWait("ab");
        EXPECT_EQ(lunetGetStrOfSize(buf, 5, 0, kShortTimeoutMs), 1);
        // Two of the five bytes came. They are stored, no terminator is added, and the remaining
        // places keep their '-'.
        EXPECT_EQ(std::string(buf, 5), "ab---");
        EXPECT_EQ(lunet::link().notifySwitch.load(), before);
        EXPECT_EQ(lunet::link().syncWait.load(), before);
    }
    char buf[3];
    arriveDuringWait("xyz");
    EXPECT_EQ(lunetGetStrOfSize(buf, 3, 0, 1000), 0);
    EXPECT_EQ(std::string(buf, 3), "xyz");
}

TEST_F(ExchangeTest, HexMsgAndResponseTakesTheEchoAndTheAnswer)
{
    lunetRegisterHexMsgNotifyWindow(kHexWindow);
    fake.respond("R1\r", "<000105AB7E>");
    connectOrFail();
    char buf[64];
    // The call removes both the echo "R1" CR and the frame. The frame ends up in buf alone: it is
    // not left in the queue, and the registered hex window gets no 1027 notice.
    EXPECT_EQ(lunetHexMsgAndResponse("R1\r", buf, sizeof buf, 1000), 1);
    EXPECT_STREQ(buf, "<000105AB7E>");
    EXPECT_EQ(lunetGetHexMsgCount(), 0);
    EXPECT_TRUE(router.posted(1027).empty());
    EXPECT_TRUE(lunet::link().notifySwitch.load());
}

TEST_F(ExchangeTest, SendStrNoEchoLeavesOnlyWhatFollowsTheEcho)
{
    lunetRegisterCharNotifyWindow(kCharWindow);
    fake.respond("abc", "done");
    connectOrFail();
    // However slow the machine, the echo is there when the wait looks.
    duringWait([] { eventually([] { return lunetInBufferLevel() >= 3; }); });
    lunetSendStrNoEcho("abc");
    std::string got;
    ASSERT_TRUE(eventually([&] {
        char text[16];
        got.append(text, static_cast<std::size_t>(lunetGetCharBlock(text, sizeof text)));
        return got.size() >= 4;
    }));
    // The three echoed characters are consumed by the call, so a reader of the character queue
    // sees the answer alone.
    EXPECT_EQ(got, "done");
}

TEST_F(ExchangeTest, SendAndWaitForAnAcknowledge)
{
    fake.respond("X\r", "ok!");
    connectOrFail();
    EXPECT_EQ(lunetSendStrAndWaitForChar("X\r", '!', 1000), 1);
    // The board has no answer set for this command, and its echo contains no '!', so the wait runs
    // out.
    EXPECT_EQ(lunetSendStrAndWaitForChar("Y\r", '!', kShortTimeoutMs), 0);
    const unsigned char bin[] = {'X', '\r'};
    EXPECT_EQ(lunetSendBinStrAndWaitForChar(bin, 2, '!', 1000), 1);
    char answer[5];
    EXPECT_EQ(lunetSendStrAndGetResponseOfSize("X\r", answer, 5, 1000), 1);
    // The requested size has to count the echo: 2 bytes of "X" CR plus 3 of "ok!" make 5.
    EXPECT_EQ(std::string(answer, 5), "X\rok!");
    EXPECT_FALSE(lunet::link().syncWait.load());
    EXPECT_TRUE(lunet::link().notifySwitch.load());
}

TEST_F(ExchangeTest, NullTextOrBufferSendsNothing)
{
    connectOrFail();
    char buf[4];
    EXPECT_EQ(lunetSendStrAndGetResponseOfSize(nullptr, buf, 4, 1000), 0);
    EXPECT_EQ(lunetSendStrAndGetResponseOfSize("Q", nullptr, 4, 1000), 0);
    EXPECT_EQ(lunetSendBinStrAndGetResponseOfSize(nullptr, 1, buf, 4, 1000), 0);
    lunetSendStr(nullptr);
    lunetSendByteStr(nullptr, 3);
    // A marker: since bytes keep their order, anything sent by the calls with null arguments would
    // appear before the 'Z'.
    lunetSendStr("Z");
    ASSERT_TRUE(fake.waitForReceived("Z", 5s));
    EXPECT_EQ(fake.received(), "Z");
}

// The board answers while a long command is still going out. The answer
// must stay for the wait, whether or not a raw reader is registered.
TEST_F(ExchangeTest, AnAnswerDuringTheSendIsNotLost)
{
    // Large enough that the send is still under way when the board answers its first bytes. A call
    // that emptied the ring after sending would lose that early '.'.
    const std::string command(256 * 1024, 'c');
    const auto *bytes = reinterpret_cast<const unsigned char *>(command.data());
    const struct {
        const char *name;
        std::function<int()> exchange;
    } cases[] = {
        {"SendStrAndWaitForChar", [&] { return lunetSendStrAndWaitForChar(command.c_str(), '.', 5000); }},
        {"SendBinStrAndWaitForChar", [&] { return lunetSendBinStrAndWaitForChar(bytes, command.size(), '.', 5000); }},
        {"SendBinStrAndGetResponseOfSize",
         [&] {
             char answer[1];
             return lunetSendBinStrAndGetResponseOfSize(bytes, command.size(), answer, 1, 5000);
         }},
    };
    connectOrFail();
    std::size_t sent = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Shared ownership keeps the flag alive as long as the board holds the callback, and
        // copies of the callback see the same flag, so one '.' is sent per case.
        auto answered = std::make_shared<bool>(false);
        // Answers at the first bytes, then takes the rest slowly.
        fake.intercept([answered](testtools::FakeMonitor &monitor, const std::uint8_t *, std::size_t) {
            if (!*answered) {
                *answered = true;
                monitor.send(".");
                // Pausing here stops the board from reading, which keeps the sender busy well
                // after the '.' went out.
                std::this_thread::sleep_for(300ms);
            }
            return true;
        });
        EXPECT_EQ(c.exchange(), 1);
        sent += command.size();
        // Waits until the board has taken the whole command. Leftover bytes would otherwise
        // trigger the next case's answer before its exchange starts. The total accumulates because
        // the received text is not cleared between cases.
        ASSERT_TRUE(eventually([&] { return fake.received().size() == sent; }));
    }
}

TEST_F(ExchangeTest, TheReportIsCutTo254Characters)
{
    lunetSetReportWindow(kReportWindow);
    std::string text(300, 'r');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>('a' + i % 26);
    lunet::report(text);
    ASSERT_EQ(reports().size(), 1u);
    // The window gets a leading space on top of the 254 characters, 255 in all, while the stored
    // report has no such space.
    EXPECT_EQ(reports()[0], " " + text.substr(0, 254));
    char last[300];
    lunetGetLastReport(last, sizeof last);
    EXPECT_EQ(std::string(last), text.substr(0, 254));

    lunetSetReportWindow(0);
    lunet::report("unseen");
    lunetGetLastReport(last, sizeof last);
    // With no report window the new text is not stored either, so the earlier report is still the
    // last one.
    EXPECT_EQ(std::string(last), text.substr(0, 254));
}

TEST_F(ExchangeTest, TheLastReportFitsTheCallersBuffer)
{
    lunetSetReportWindow(kReportWindow);
    lunet::report("Bootstrap successful...");
    // The size includes the terminator: 10 leaves room for the 9 letters of "Bootstrap", and 24
    // just fits the 23 characters of the full text.
    const struct {
        unsigned size;
        std::string expected;
    } cases[] = {{1, ""}, {10, "Bootstrap"}, {24, "Bootstrap successful..."}, {255, "Bootstrap successful..."}};
    for (const auto &c : cases) {
        char buf[300];
        std::memset(buf, '#', sizeof buf);
        lunetGetLastReport(buf, c.size);
        EXPECT_EQ(std::string(buf), c.expected) << c.size;
        EXPECT_EQ(buf[c.size], '#') << c.size;  // nothing beyond the buffer
    }
    char untouched = '#';
    // With size 0 there is no room even for a terminator, so nothing may be written.
    lunetGetLastReport(&untouched, 0);
    EXPECT_EQ(untouched, '#');
}

TEST_F(ExchangeTest, SleepPumpsTheCallersMessages)
{
    bool handled = false;
    duringWait([&handled] { handled = true; });
    lunetSleep(1);
    EXPECT_TRUE(handled);
}
