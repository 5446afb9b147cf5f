/*
 * Drives the exported link functions against a fake board behind a pseudo-terminal, from
 * connecting and rate changes to bursts and a hang-up. What goes out is read back from the board
 * or from the terminal's settings; what comes in is read from the ring, the character queue and
 * the messages recorded by the router. Bytes and messages arrive on their own schedule, so the
 * tests poll with a time limit before they compare.
 */
#include "link_fixture.h"

#include "platform/serial_line.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <thread>
#include <unistd.h>

using namespace lunettest;

namespace {
std::size_t entries(const char *folder)
{
    // Listing /proc/self/fd opens a descriptor that is itself listed. It adds the same one entry
    // to each count, so comparing two results still shows a leak exactly.
    auto it = std::filesystem::directory_iterator(folder);
    return static_cast<std::size_t>(std::distance(it, std::filesystem::directory_iterator()));
}
}  // namespace

TEST_F(LinkTest, ConnectSetsRaw8N1AtTheChosenRate)
{
    // The small codes divide 115200, rounded to the nearest whole rate: 115200 / 7 = 16457.14
    // gives 16457 and 115200 / 11 = 10472.7 gives 10473. 56000 stands for itself.
    const struct {
        int code;
        int rate;
    } cases[] = {{2, 57600}, {1, 115200}, {96, 1200}, {7, 16457}, {11, 10473}, {56000, 56000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rate);
        lunetSetBaudRate(c.code);
        ASSERT_EQ(lunetConnect(), 1);
        EXPECT_EQ(lunetConnectStatus(), 1);
        termios t = fake.pty().lineSettings();
        // CS8 is a value within the multi-bit field CSIZE, so the whole field is compared; testing
        // for set bits alone would not rule out other sizes as plainly.
        EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
        EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
        // With ICRNL on, a CR from the board would arrive as LF, and ISTRIP would clear the top
        // bit of binary bytes.
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | INLCR | ISTRIP), 0u);
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
        EXPECT_EQ(fake.pty().lineRate(), c.rate);
        lunetDisconnect();
        EXPECT_EQ(lunetConnectStatus(), 0);
    }
}

TEST_F(LinkTest, PortAndRateSettings)
{
    EXPECT_EQ(lunetGetPort(), 2);
    EXPECT_EQ(lunetGetBaudRate(), 2);
    // Ports 0 and 5 are refused without disturbing the current port, while 4 is accepted below.
    lunetSetPort(0);
    lunetSetPort(5);
    EXPECT_EQ(lunetGetPort(), 2);
    lunetSetPort(4);
    EXPECT_EQ(lunetGetPort(), 4);
    lunetSetBaudRate(56000);
    EXPECT_EQ(lunetGetBaudRate(), 56000);
    lunetSetBaudRate(6);
    EXPECT_EQ(lunetGetBaudRate(), 6);
}

TEST_F(LinkTest, PortNumberOpensTheDeviceSetForIt)
{
    EXPECT_EQ(platform::serialPortPath(3), "/dev/ttyS2");
    platform::setSerialPortPath(3, fake.path());
    // With the explicit path cleared the port number decides, so the connect below reaches the
    // fake board through the path set for port 3.
    lunetSetPortPath(nullptr);
    lunetSetPort(3);
    EXPECT_EQ(lunetConnect(), 1);
    lunetSendStr("hi");
    EXPECT_TRUE(fake.waitForReceived("hi", 5s));
    lunetDisconnect();
    platform::setSerialPortPath(3, "");
    EXPECT_EQ(platform::serialPortPath(3), "/dev/ttyS2");
}

TEST_F(LinkTest, APortHeldElsewhereCannotBeConnected)
{
    {
        // The inner block limits how long this line holds the port: its destructor gives the port
        // up, and the connect after the block can then succeed.
        platform::SerialLine other;
        ASSERT_TRUE(other.open(fake.path(), 9600));
        EXPECT_EQ(lunetConnect(), 0);
        EXPECT_EQ(lunetConnectStatus(), 0);
    }
    ASSERT_EQ(lunetConnect(), 1);
    platform::SerialLine second;
    // The same exclusion the other way round: now the link holds the port and a second opener is
    // turned away with a readable reason.
    EXPECT_FALSE(second.open(fake.path(), 9600));
    EXPECT_NE(second.lastError().find("in use"), std::string::npos);
}

TEST_F(LinkTest, AMissingDeviceCannotBeConnected)
{
    lunetSetPortPath((dir / "no-such-device").c_str());
    EXPECT_EQ(lunetConnect(), 0);
    EXPECT_EQ(lunetConnectStatus(), 0);
}

TEST_F(LinkTest, HundredCyclesLeaveNoDescriptorOrThread)
{
    // One cycle first, so that lazily made things exist before counting.
    ASSERT_EQ(lunetConnect(), 1);
    lunetDisconnect();
    const std::size_t fds = entries("/proc/self/fd");
    const std::size_t threads = entries("/proc/self/task");
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(lunetConnect(), 1) << i;
        lunetDisconnect();
    }
    // Counted straight after the last disconnect with no waiting, so whatever a connection opened
    // or started must be gone by the time lunetDisconnect returns. A thread that ended a little
    // later could fail this.
    EXPECT_EQ(entries("/proc/self/fd"), fds);
    EXPECT_EQ(entries("/proc/self/task"), threads);
    ASSERT_EQ(lunetConnect(), 1);
    lunetSendStr("still here");
    EXPECT_TRUE(fake.waitForReceived("still here", 5s));
}

TEST_F(LinkTest, ABurstFillsTheRingInOrderUpToItsLimit)
{
    // A registered raw window makes the ring keep its bytes; without one it is emptied after each
    // block and could not fill up.
    lunetRegisterRawCharNotifyWindow(kRawWindow);
    connectOrFail();
    std::string burst(20 * 1024, '\0');
    // Multiplying by 7 makes neighbours differ, and the shifted term changes the pattern every 256
    // bytes: index 0 gives 0 and index 256 gives 1. A lost stretch of 256 bytes would therefore
    // show up too.
    for (std::size_t i = 0; i < burst.size(); ++i)
        burst[i] = static_cast<char>((i * 7) ^ (i >> 8));
    ASSERT_TRUE(fake.send(burst));
    ASSERT_TRUE(eventually([] { return lunetInBufferLevel() == 16383; }));
    std::string got(16383, '\0');
    ASSERT_EQ(lunetGetRawCharBlock(reinterpret_cast<unsigned char *>(got.data()), 20000), 16383);
    EXPECT_EQ(got, burst.substr(0, 16383));
    EXPECT_FALSE(router.posted(1025).empty());
}

TEST_F(LinkTest, WithoutARawReaderTheRingIsEmptiedAfterEachBlock)
{
    // A raw reader needs both a window and a message number. The first case lacks the window, the
    // second the message, and either one counts as having no reader.
    const struct {
        platform::WindowHandle rawWindow;
        unsigned rawMsg;
    } cases[] = {{0, 1025}, {kRawWindow, 0}};
    lunetRegisterCharNotifyWindow(kCharWindow);
    connectOrFail();
    for (const auto &c : cases) {
        lunetRegisterRawCharNotifyWindow(static_cast<unsigned>(c.rawWindow));
        lunetSetRawCharNotifyMsg(c.rawMsg);
        fake.send("hello");
        char text[16] = {};
        std::string got;
        ASSERT_TRUE(eventually([&] {
            // The text may come in several pieces, so they are collected across polls. The length
            // argument is evaluated before append reads from text, so the fresh block is what gets
            // added.
            got.append(text, static_cast<std::size_t>(lunetGetCharBlock(text, sizeof text)));
            return got == "hello";
        }));
        EXPECT_EQ(lunetInBufferLevel(), 0);
        EXPECT_EQ(lunetInCharPending(), 0);
    }
    EXPECT_TRUE(router.posted(1025).empty());
}

TEST_F(LinkTest, ClearCommErrorEmptiesRingAndQueue)
{
    lunetRegisterRawCharNotifyWindow(kRawWindow);
    lunetRegisterHexMsgNotifyWindow(kHexWindow);
    connectOrFail();
    fake.send("x<000105AB7E>");
    // 'x' and the 12 characters of the frame make 13 in the ring. Waiting for both conditions
    // ensures there is something in each place to clear.
    ASSERT_TRUE(eventually([] { return lunetGetHexMsgCount() == 1 && lunetInBufferLevel() == 13; }));
    lunetClearCommError();
    EXPECT_EQ(lunetInBufferLevel(), 0);
    EXPECT_EQ(lunetGetHexMsgCount(), 0);
}

TEST_F(LinkTest, RateChangeWhileDisconnectedSendsNothing)
{
    // The code is only remembered here and takes effect at the next connect, where 115200 / 6
    // gives 19200.
    lunetSetBaudRateAndNotifyMonitor(6);
    EXPECT_EQ(lunetGetBaudRate(), 6);
    connectOrFail();
    EXPECT_EQ(fake.pty().lineRate(), 19200);
    // Bytes arrive in order, so a rate command sent earlier would stand in front of this marker in
    // what the board received.
    lunetSendStr("Z");
    ASSERT_TRUE(fake.waitForReceived("Z", 5s));
    EXPECT_EQ(fake.received(), "Z");
}

TEST_F(LinkTest, RateChangeTellsTheMonitorAndKeepsTheNotifySwitch)
{
    connectOrFail();
    // Both switch values are tried, since the call must put back what it found and not a fixed
    // default. The first pass sends B6, the second B3, which leaves the line at 115200 / 3 =
    // 38400.
    for (bool notify : {false, true}) {
        lunet::link().notifySwitch = notify;
        lunetSetBaudRateAndNotifyMonitor(notify ? 3 : 6);
        EXPECT_EQ(lunetConnectStatus(), 1);
        EXPECT_EQ(lunet::link().notifySwitch.load(), notify);
    }
    // The board takes the second command in its own time.
    ASSERT_TRUE(eventually([&] { return fake.rateCommands().size() >= 2; }));
    EXPECT_EQ(fake.rateCommands(), (std::vector<std::string>{"B6", "B3"}));
    EXPECT_EQ(fake.pty().lineRate(), 38400);
}

TEST_F(LinkTest, AWriteThatFailsWhileWaitingIsAFailure)
{
    // Nobody reads this pair's master, so a large write has to wait for room.
    testtools::PtyPair pair;
    lunetSetPortPath(pair.path().c_str());
    connectOrFail();
    const std::string big(1 << 20, 'w');
    int result = -1;
    std::atomic<pid_t> writerTask{0};
    std::thread writer([&] {
        // The kernel's thread number is needed for the /proc path below; std::thread's own id is
        // of no use there. Until it is stored the value is 0, which the poll rejects.
        writerTask = gettid();
        result = lunet::writePort(big.data(), big.size());
    });
    // Hang up only once the writer waits for room in poll().
    ASSERT_TRUE(eventually([&] {
        // This file begins with the number of the system call a blocked thread is in. 7 and 271
        // are poll and ppoll on x86-64 Linux, so on another architecture the condition would need
        // other numbers.
        std::ifstream call("/proc/self/task/" + std::to_string(writerTask.load()) + "/syscall");
        std::string number;
        call >> number;
        return writerTask != 0 && (number == "7" || number == "271");
    }));
    pair.hangUp();
    // Joining first makes the writer's plain int visible to this thread before it is compared.
    writer.join();
    EXPECT_EQ(result, 0);
}
