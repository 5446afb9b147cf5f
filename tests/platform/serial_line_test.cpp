/*
 * Opens a serial line on the slave end of a pseudo-terminal and checks it from both sides: the
 * termios settings through the line's own descriptor, and the bytes through the master end.
 * Further tests cover a line that is busy, hung up or no terminal at all. The last one checks how
 * port numbers map to device paths.
 */
#include "platform/serial_line.h"

#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace platform;

namespace {

// The master end of a pseudo-terminal; the slave is what SerialLine opens.
struct Pty {
    // path is filled in only when every step has succeeded, so an empty path means that no usable
    // pseudo-terminal was made.
    Pty()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128] = {};
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0 && ptsname_r(master, name, sizeof name) == 0)
            path = name;
    }
    ~Pty() { hangUp(); }
    // Resetting master to -1 lets a test hang up early: the destructor then skips the close, which
    // could otherwise hit a descriptor number that has been reused.
    void hangUp()
    {
        if (master >= 0)
            close(master);
        master = -1;
    }
    int master = -1;
    std::string path;
};

}  // namespace

TEST(SerialLine, OpensRawAtEveryRate)
{
    // Rates such as 16457 and 10473 have no termios constant of their own, so this also checks
    // that they are set and read back as exact numbers.
    for (int rate : {1200, 9600, 57600, 115200, 16457, 10473, 28800, 56000, 128000}) {
        SCOPED_TRACE(rate);
        Pty pty;
        ASSERT_FALSE(pty.path.empty());
        SerialLine line;
        ASSERT_TRUE(line.open(pty.path, rate)) << line.lastError();
        termios t{};
        ASSERT_EQ(tcgetattr(line.fd(), &t), 0);
        // Any flag in these four groups would let the driver act on the data: flow control,
        // line-end translation, line editing, echo, signals or output processing.
        EXPECT_EQ(t.c_cflag & (CSTOPB | PARENB | CRTSCTS), 0u);
        EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL | IGNCR | INLCR), 0u);
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), 0u);
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
        EXPECT_EQ(lineRate(line.fd()), rate);
    }
}

TEST(SerialLine, TwoStopBitsWhenAsked)
{
    Pty pty;
    SerialLine line;
    ASSERT_TRUE(line.open(pty.path, 9600, 2)) << line.lastError();
    termios t{};
    ASSERT_EQ(tcgetattr(line.fd(), &t), 0);
    EXPECT_EQ(t.c_cflag & CSTOPB, static_cast<tcflag_t>(CSTOPB));
    SerialLine odd;
    // The temporary Pty lives until the end of the full expression, so its device still exists
    // while open() runs and the stop bit count of 3 is what gets refused.
    EXPECT_FALSE(odd.open(Pty().path, 9600, 3));

    // And changed on the open line, the rate kept.
    ASSERT_TRUE(line.setStopBits(1));
    ASSERT_EQ(tcgetattr(line.fd(), &t), 0);
    EXPECT_EQ(t.c_cflag & CSTOPB, 0u);
    EXPECT_EQ(lineRate(line.fd()), 9600);
    EXPECT_FALSE(line.setStopBits(3));
    line.close();
    // Two stop bits is a valid setting, so the refusal comes from the line being closed.
    EXPECT_FALSE(line.setStopBits(2));
}

TEST(SerialLine, IsNotShared)
{
    Pty pty;
    SerialLine first;
    ASSERT_TRUE(first.open(pty.path, 9600));
    SerialLine second;
    EXPECT_FALSE(second.open(pty.path, 9600));
    EXPECT_NE(second.lastError().find("in use"), std::string::npos);
    first.close();
    EXPECT_TRUE(second.open(pty.path, 9600)) << second.lastError();
}

TEST(SerialLine, RefusesWhatIsNoLine)
{
    SerialLine line;
    EXPECT_FALSE(line.open("/nonexistent/ttyX", 9600));
    EXPECT_NE(line.lastError().find("Cannot open /nonexistent/ttyX"), std::string::npos);
    const suite_test::ScratchDir dir;
    // A regular file exists and can be opened, so it takes a different error from the missing path
    // above.
    EXPECT_FALSE(line.open(dir.write("plain_file", "x"), 9600));
    EXPECT_NE(line.lastError().find("is not a serial line"), std::string::npos);
    EXPECT_FALSE(line.isOpen());
    Pty pty;
    EXPECT_FALSE(line.open(pty.path, 0));
}

TEST(SerialLine, BytesGoBothWaysUnchanged)
{
    Pty pty;
    SerialLine line;
    ASSERT_TRUE(line.open(pty.path, 57600));
    line.setDtr(true);  // a pseudo-terminal has no modem lines: no harm done
    line.setRts(false);
    // Holds bytes that a line not in raw mode could translate or swallow: CR and LF, 0x11 and 0x13
    // (XON and XOFF), 0x03 (interrupt), and 0xFF with its top bit set.
    const std::string out = "a\r\nb\x11\x13\x03\xFF";
    ASSERT_TRUE(line.writeAll(out.data(), out.size()));
    std::string got(out.size(), '\0');
    std::size_t n = 0;
    // A read may return only part of what was written, so the loop collects until all 8 bytes are
    // there.
    while (n < got.size()) {
        ssize_t r = read(pty.master, got.data() + n, got.size() - n);
        ASSERT_GT(r, 0);
        n += static_cast<std::size_t>(r);
    }
    EXPECT_EQ(got, out);

    char buf[16];
    EXPECT_EQ(line.readSome(buf, sizeof buf), 0);  // nothing there: no wait
    ASSERT_EQ(write(pty.master, out.data(), out.size()), static_cast<ssize_t>(out.size()));
    tcdrain(pty.master);
    std::string back;
    // readSome() does not wait, so this loop polls: 0 means nothing has arrived yet, and only a
    // negative result is a failure.
    while (back.size() < out.size()) {
        long r = line.readSome(buf, sizeof buf);
        ASSERT_GE(r, 0);
        back.append(buf, static_cast<std::size_t>(r));
    }
    EXPECT_EQ(back, out);
}

TEST(SerialLine, AHungUpLineFailsReadsAndWrites)
{
    Pty pty;
    SerialLine line;
    ASSERT_TRUE(line.open(pty.path, 57600));
    pty.hangUp();
    char buf[4];
    // Both 0 and a negative result are accepted after a hang-up; what must not come back is data.
    EXPECT_LE(line.readSome(buf, sizeof buf), 0);
    EXPECT_FALSE(line.writeAll("x", 1));
}

TEST(SerialPortPath, DefaultsToTtySAndTakesAnyPath)
{
    // Ports count from 1 and ttyS devices from 0, so port 4 is ttyS3.
    EXPECT_EQ(serialPortPath(1), "/dev/ttyS0");
    EXPECT_EQ(serialPortPath(4), "/dev/ttyS3");
    setSerialPortPath(1, "/dev/pts/9");
    EXPECT_EQ(serialPortPath(1), "/dev/pts/9");
    EXPECT_EQ(serialPortPath(2), "/dev/ttyS1");
    // An empty path removes the override, which also restores the default for code that runs later
    // in the same process.
    setSerialPortPath(1, "");
    EXPECT_EQ(serialPortPath(1), "/dev/ttyS0");
}
