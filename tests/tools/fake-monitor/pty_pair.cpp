/*
 * Opens both ends of a pseudo-terminal, puts the line in raw mode and keeps the slave open so its
 * settings can be read back later. Both descriptors are closed together in hangUp, which the
 * constructor's failure paths and the destructor share.
 */
#include "pty_pair.h"

#include "platform/serial_line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace testtools {

PtyPair::PtyPair()
{
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128] = {};
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 || ptsname_r(master_, name, sizeof name) != 0) {
        // The error text is taken first because close may change errno. The explicit hangUp is
        // needed since a throwing constructor never runs the destructor.
        std::string why = std::strerror(errno);
        hangUp();
        throw std::runtime_error("no pseudo-terminal: " + why);
    }
    path_ = name;
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (slave_ < 0) {
        std::string why = std::strerror(errno);
        hangUp();
        throw std::runtime_error("cannot open " + path_ + ": " + why);
    }
    // Raw from the start: a line in its default cooked mode would echo what
    // the peer writes back to the peer.
    termios t{};
    tcgetattr(slave_, &t);
    cfmakeraw(&t);
    tcsetattr(slave_, TCSANOW, &t);
}

PtyPair::~PtyPair() { hangUp(); }

termios PtyPair::lineSettings() const
{
    termios t{};
    tcgetattr(slave_, &t);
    return t;
}

int PtyPair::lineRate() const { return platform::lineRate(slave_); }

void PtyPair::hangUp()
{
    if (slave_ >= 0)
        close(slave_);
    if (master_ >= 0)
        close(master_);
    // Resetting to -1 makes a second call, such as the destructor's, do nothing.
    slave_ = master_ = -1;
}

}  // namespace testtools
