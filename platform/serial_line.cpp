/*
 * Opens a terminal device, makes it raw and moves bytes over it without blocking reads.
 * SerialLine::open takes the descriptor through the terminal check, the lock and configure, and a
 * failure at one of these steps goes through fail, which records the reason and closes again. The
 * rate functions work on a bare descriptor and choose between the termios calls and the kernel's
 * own record. The table of port paths is shared by the whole process and kept under a mutex; a
 * SerialLine has no lock of its own.
 */
#include "platform/serial_line.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {

std::mutex g_pathsMutex;
std::map<int, std::string> g_paths;

// The kernel's termios with explicit speeds. glibc's <termios.h> has no
// such record, and the kernel's header clashes with it, so it is spelt out.
struct KernelTermios2 {
    tcflag_t c_iflag;
    tcflag_t c_oflag;
    tcflag_t c_cflag;
    tcflag_t c_lflag;
    cc_t c_line;
    // The kernel's array has 19 entries, fewer than glibc's, which is one reason termios cannot
    // stand in for this record.
    cc_t c_cc[19];
    speed_t c_ispeed;
    speed_t c_ospeed;
};
// The request number contains the size of the record, so a changed field in KernelTermios2 would
// also change the request, and the kernel would not know it.
constexpr unsigned long kGetTermios2 = _IOR('T', 0x2A, KernelTermios2);
constexpr unsigned long kSetTermios2 = _IOW('T', 0x2B, KernelTermios2);
constexpr tcflag_t kOtherRate = 0010000;  // BOTHER: the rate is in c_ospeed
constexpr int kInputRateShift = 16;       // IBSHIFT

struct StandardRate {
    int bitsPerSecond;
    speed_t code;
};
constexpr StandardRate kStandardRates[] = {
    {50, B50},       {75, B75},         {110, B110},       {134, B134},       {150, B150},
    {200, B200},     {300, B300},       {600, B600},       {1200, B1200},     {1800, B1800},
    {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
    {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

speed_t standardCode(int bitsPerSecond)
{
    for (const StandardRate &r : kStandardRates)
        if (r.bitsPerSecond == bitsPerSecond)
            return r.code;
    // B0 means "not in the table" here. As a speed it would hang up the line, so setLineRate must
    // not pass it on.
    return B0;
}

}  // namespace

std::string serialPortPath(int port)
{
    {
        std::lock_guard lock(g_pathsMutex);
        auto it = g_paths.find(port);
        if (it != g_paths.end())
            return it->second;
    }
    return "/dev/ttyS" + std::to_string(port - 1);
}

void setSerialPortPath(int port, const std::string &path)
{
    std::lock_guard lock(g_pathsMutex);
    if (path.empty())
        g_paths.erase(port);
    else
        g_paths[port] = path;
}

int lineRate(int fd)
{
    KernelTermios2 t{};
    if (ioctl(fd, kGetTermios2, &t) != 0)
        return 0;
    speed_t code = t.c_cflag & CBAUD;
    if (code == kOtherRate)
        return static_cast<int>(t.c_ospeed);
    for (const StandardRate &r : kStandardRates)
        if (r.code == code)
            return r.bitsPerSecond;
    return 0;
}

bool setLineRate(int fd, int bitsPerSecond)
{
    if (bitsPerSecond <= 0)
        return false;
    // Rates in the table take the portable calls. Another one, such as 31250, goes through the
    // kernel record below.
    if (speed_t code = standardCode(bitsPerSecond); code != B0) {
        termios t{};
        if (tcgetattr(fd, &t) != 0)
            return false;
        cfsetispeed(&t, code);
        cfsetospeed(&t, code);
        return tcsetattr(fd, TCSANOW, &t) == 0;
    }
    KernelTermios2 t{};
    if (ioctl(fd, kGetTermios2, &t) != 0)
        return false;
    // The rate code sits in c_cflag twice, for output and, shifted by 16 bits, for input. Both are
    // replaced, so that 31250 in the two speed fields counts in both directions.
    t.c_cflag &= ~(CBAUD | (CBAUD << kInputRateShift));
    t.c_cflag |= kOtherRate | (kOtherRate << kInputRateShift);
    t.c_ispeed = static_cast<speed_t>(bitsPerSecond);
    t.c_ospeed = static_cast<speed_t>(bitsPerSecond);
    return ioctl(fd, kSetTermios2, &t) == 0;
}

SerialLine::~SerialLine() { close(); }

bool SerialLine::fail(const std::string &what)
{
    // The message is built before close(), whose system calls may change errno. Callers set errno
    // to 0 when the system's text would not fit, and then only what is shown.
    error_ = what;
    if (errno != 0)
        error_ += std::string(": ") + std::strerror(errno);
    close();
    return false;
}

bool SerialLine::open(const std::string &path, int bitsPerSecond, int stopBits)
{
    close();
    error_.clear();
    errno = 0;
    // O_NONBLOCK keeps the open from waiting for a carrier and later lets readSome and writeAll
    // see a full or empty queue as EAGAIN. O_NOCTTY keeps the device from becoming the process's
    // controlling terminal.
    fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        return fail("Cannot open " + path);
    if (!isatty(fd_))
        return fail(path + " is not a serial line");
    // Not shared: a lock that every SerialLine takes, and the terminal's own
    // exclusive mode against other programs.
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        errno = 0;
        return fail(path + " is in use");
    }
    ioctl(fd_, TIOCEXCL);
    // configure can refuse an argument without a system call, so an errno left by the ioctl above
    // must not end up in the message.
    errno = 0;
    if (!configure(bitsPerSecond, stopBits))
        return fail("Cannot set up " + path);
    return true;
}

bool SerialLine::configure(int bitsPerSecond, int stopBits)
{
    if (stopBits != 1 && stopBits != 2)
        return false;
    termios t{};
    if (tcgetattr(fd_, &t) != 0)
        return false;
    // Bytes have to pass unchanged: with ICRNL a received CR would be read as LF, with IXON the
    // bytes 0x11 and 0x13 would be swallowed as flow control, and with OPOST a sent LF could
    // become CR LF.
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    // CLOCAL ignores the carrier line, so a device that does not raise it can still be used; CREAD
    // turns the receiver on.
    t.c_cflag |= CS8 | CREAD | CLOCAL;
    if (stopBits == 2)
        t.c_cflag |= CSTOPB;
    // A read returns at once with what is there.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    t.c_cc[VSTART] = 0x11;
    t.c_cc[VSTOP] = 0x13;
    if (tcsetattr(fd_, TCSANOW, &t) != 0)
        return false;
    // The rate comes after the raw settings because setLineRate reads the current settings back
    // and changes only the speed. rate_ is stored once all has succeeded, since writeAll derives
    // its time limit from it.
    if (!setLineRate(fd_, bitsPerSecond))
        return false;
    rate_ = bitsPerSecond;
    return true;
}

void SerialLine::close()
{
    if (fd_ < 0)
        return;
    // Exclusive mode belongs to the terminal, not to this descriptor, so it is lifted while the
    // descriptor is still valid.
    ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
}

bool SerialLine::setStopBits(int stopBits)
{
    termios t{};
    if (fd_ < 0 || (stopBits != 1 && stopBits != 2) || tcgetattr(fd_, &t) != 0)
        return false;
    t.c_cflag &= ~CSTOPB;
    if (stopBits == 2)
        t.c_cflag |= CSTOPB;
    return tcsetattr(fd_, TCSANOW, &t) == 0;
}

void SerialLine::setDtr(bool on)
{
    // TIOCMBIS and TIOCMBIC change only the bits given, so RTS keeps its state.
    int bits = TIOCM_DTR;
    if (fd_ >= 0)
        ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits);
}

void SerialLine::setRts(bool on)
{
    int bits = TIOCM_RTS;
    if (fd_ >= 0)
        ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits);
}

void SerialLine::purge()
{
    if (fd_ >= 0)
        tcflush(fd_, TCIOFLUSH);
}

std::size_t SerialLine::queuedIn() const
{
    int n = 0;
    if (fd_ < 0 || ioctl(fd_, FIONREAD, &n) != 0 || n < 0)
        return 0;
    return static_cast<std::size_t>(n);
}

long SerialLine::readSome(void *buffer, std::size_t n)
{
    if (fd_ < 0)
        return -1;
    if (n == 0)
        return 0;
    for (;;) {
        ssize_t got = ::read(fd_, buffer, n);
        if (got >= 0)
            return static_cast<long>(got);
        if (errno == EINTR)
            continue;
        // An empty queue is no failure and counts as 0 bytes; other errors give -1.
        return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    }
}

// The limit for a stall is 2 seconds plus the time for 4096 bytes at ten bits each: 2000 + 4266 =
// 6266 ms at 9600 bits per second, 2355 ms at 115200. On false, part of the data may already have
// been written.
bool SerialLine::writeAll(const void *data, std::size_t n)
{
    if (fd_ < 0)
        return false;
    using Clock = std::chrono::steady_clock;
    // A line that drains takes its driver queue's worth in this time; longer
    // without progress means nobody takes the bytes.
    const auto stallLimit = std::chrono::milliseconds(2000 + 4096LL * 10 * 1000 / (rate_ > 0 ? rate_ : 1200));
    const auto *p = static_cast<const unsigned char *>(data);
    auto lastProgress = Clock::now();
    while (n > 0) {
        ssize_t put = ::write(fd_, p, n);
        if (put > 0) {
            p += put;
            n -= static_cast<std::size_t>(put);
            lastProgress = Clock::now();
            continue;
        }
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        // The time runs from the last accepted byte, not from the start, so a long write on a slow
        // line may take longer than stallLimit in total.
        auto left = stallLimit - (Clock::now() - lastProgress);
        if (left <= Clock::duration::zero())
            return false;
        pollfd pfd{fd_, POLLOUT, 0};
        // The added millisecond rounds up; a remainder below 1 ms would otherwise become a zero
        // timeout and make the loop spin.
        int ready =
            poll(&pfd, 1, static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count() + 1));
        // A timeout or an interrupted poll goes round again: the write is tried once more before
        // the check of left gives up.
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready > 0 && (pfd.revents & (POLLERR | POLLHUP | POLLNVAL)))
            return false;
    }
    return true;
}

}  // namespace platform
