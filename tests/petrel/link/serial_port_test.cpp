#include "link_test_support.h"
#include "pty_pair.h"
#include "pty_peer.h"

#include <gtest/gtest.h>

#include <string>

using namespace petrel;
using petrel::test::openOn;
using petrel::test::receiveUntil;

namespace {

class PortTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(openOn(port, pty.path())); }
    // The bytes as the board sends them, then in the ring.
    void feed(const std::string &bytes)
    {
        const int before = port.GetBufferedCount();
        ASSERT_TRUE(testtools::writeAllTo(pty.master(), bytes.data(), bytes.size()));
        ASSERT_TRUE(receiveUntil(port, before + static_cast<int>(bytes.size())));
    }
    std::string drain()
    {
        std::string rest(CSerialPort::kRingSize, '\0');
        rest.resize(static_cast<std::size_t>(port.CopyOut(rest.data(), CSerialPort::kRingSize)));
        return rest;
    }

    testtools::PtyPair pty;
    CSerialPort port;
};

}  // namespace

TEST_F(PortTest, OpensTheIndexedDeviceWithItsLineSettings)
{
    EXPECT_EQ(port.GetPortIndex(), test::kPortIndex);
    EXPECT_EQ(pty.lineSettings().c_cflag & CSTOPB, static_cast<tcflag_t>(CSTOPB));  // two by default
    EXPECT_EQ(pty.lineRate(), 9600);

    port.SetBaudRate(57600);
    port.SetStopBits(CSerialPort::kOneStopBit);
    EXPECT_EQ(pty.lineRate(), 57600);
    EXPECT_EQ(pty.lineSettings().c_cflag & CSTOPB, 0u);

    // DTR and RTS: a pseudo-terminal has none, and that is no error.
    port.SetDtr(false);
    port.SetRts(true);
    EXPECT_TRUE(port.IsOpen());

    port.Close();
    EXPECT_EQ(port.GetPortIndex(), -1);
    EXPECT_EQ(port.Write("x", 1), 0);
}

TEST_F(PortTest, AMissingDeviceLeavesThePortClosed)
{
    platform::setSerialPortPath(test::kPortIndex + 1, "/nonexistent/tty");
    EXPECT_FALSE(port.Open(test::kPortIndex));  // the open port was closed first
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(port.Open(-1));
}

TEST_F(PortTest, TheRingWrapsAndAFullRingIsEmptiedFirst)
{
    // Round the ring's end: the bytes come out in order.
    feed(std::string(4000, 'a'));
    EXPECT_EQ(drain().size(), 4000u);
    feed("0123456789abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz0123456789abcdefghij");
    EXPECT_EQ(drain(), "0123456789abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz0123456789abcdefghij");

    for (int i = 0; i < 4; ++i)
        feed(std::string(1000, 'b'));
    EXPECT_EQ(port.GetBufferedCount(), 4000);
    EXPECT_EQ(port.GetFreeSpace(), 95);
    // Only what fits comes in; the rest waits in the driver.
    ASSERT_TRUE(testtools::writeAllTo(pty.master(), std::string(100, 'c').data(), 100));
    ASSERT_TRUE(receiveUntil(port, 4095));
    EXPECT_EQ(port.GetFreeSpace(), 0);
    // A full ring is emptied before the next bytes come in.
    EXPECT_EQ(port.Receive(), 5);
    EXPECT_EQ(drain(), "ccccc");
}

TEST_F(PortTest, FramesFromColonToLineFeed)
{
    struct Case {
        std::string bytes;
        bool found;
        std::string frame;  // what ExtractFrame gives
        std::string rest;   // what stays in the ring
    };
    const Case cases[] = {
        {":0300\n", true, ":0300\n", ""},
        {"noise:01\nmore", true, ":01\n", "more"},
        {":half:whole\n", true, ":whole\n", ""},  // a later start moves the mark
        {":one\n:two\n", true, ":one\n", ":two\n"},
        {"\n\n:open", false, "", ""},
        {"no frame\n", false, "", ""},
        {"", false, "", ""},
        {std::string("\0:\0\n", 4), true, std::string(":\0\n", 3), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes);
        port.ClearBuffer();
        if (!c.bytes.empty())
            feed(c.bytes);
        const auto frame = port.FindFrame(':', '\n');
        ASSERT_EQ(frame.has_value(), c.found);
        if (!frame) {
            EXPECT_EQ(port.GetBufferedCount(), static_cast<int>(c.bytes.size()));  // nothing moved
            continue;
        }
        char buffer[64];
        const int n = port.ExtractFrame(buffer, frame->start, sizeof buffer);
        EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)), c.frame);
        EXPECT_EQ(drain(), c.rest);
    }
}

TEST_F(PortTest, AFrameNeverOverrunsItsBuffer)
{
    feed(std::string(3000, 'x'));  // the next frame wraps round the ring's end
    drain();
    feed("junk:" + std::string(1200, 'A') + "\n:ok\n");
    const auto frame = port.FindFrame(':', '\n');
    ASSERT_TRUE(frame);
    char buffer[16];
    EXPECT_EQ(port.ExtractFrame(buffer, frame->start, sizeof buffer), 16);
    EXPECT_EQ(std::string(buffer, 16), ":" + std::string(15, 'A'));
    // The rest of the long frame has no start: the next frame is the short one.
    const auto next = port.FindFrame(':', '\n');
    ASSERT_TRUE(next);
    EXPECT_EQ(port.ExtractFrame(buffer, next->start, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer, 4), ":ok\n");
    EXPECT_TRUE(port.IsBufferEmpty());
}

TEST_F(PortTest, ExtractTakesOnlyAStartDelimiterInsideTheRing)
{
    feed("ab:c\n");
    ASSERT_TRUE(port.FindFrame(':', '\n'));
    char buffer[8];
    for (int position : {0, 1, 5, 4095, -1, 4096})
        EXPECT_EQ(port.ExtractFrame(buffer, position, sizeof buffer), 0) << position;
    EXPECT_EQ(port.GetBufferedCount(), 5);
    EXPECT_EQ(port.ExtractFrame(buffer, 2, 0), 0);
}
