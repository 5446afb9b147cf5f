/*
 * A thread of its own polls the master descriptor beside an eventfd and hands each block it reads
 * to the handler. stop() writes to the eventfd and joins the thread, and the destructor does this
 * before it closes the eventfd. The master descriptor is not closed here. writeAllTo() uses none
 * of that state, so callers write from their own threads.
 */
#include "pty_peer.h"

#include <cerrno>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <unistd.h>

namespace testtools {

PtyPeer::PtyPeer(int masterFd, Handler handler) : master_(masterFd), handler_(std::move(handler))
{
    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_ < 0)
        throw std::runtime_error("no eventfd");
    thread_ = std::thread([this] { run(); });
}

PtyPeer::~PtyPeer()
{
    stop();
    close(wake_);
}

void PtyPeer::stop()
{
    // After the join the thread is no longer joinable, so a second stop(), such as the
    // destructor's, does nothing.
    if (!thread_.joinable())
        return;
    std::uint64_t one = 1;
    if (::write(wake_, &one, sizeof one) < 0) {
        // Only a full counter refuses, and then the thread is woken already.
    }
    thread_.join();
}

void PtyPeer::run()
{
    std::uint8_t block[4096];
    for (;;) {
        pollfd fds[2] = {{wake_, POLLIN, 0}, {master_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Looked at before the master, so a stop wins over input still waiting.
        if (fds[0].revents != 0)
            return;
        if (fds[1].revents & POLLIN) {
            ssize_t got = read(master_, block, sizeof block);
            if (got > 0) {
                handler_(block, static_cast<std::size_t>(got));
                continue;
            }
        }
        if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) {
            // No slave is open: wait a little for one rather than spin.
            pollfd wake{wake_, POLLIN, 0};
            // The eventfd is watched here too, so a stop cuts the pause short; its counter is not
            // read, so the next poll sees it again.
            poll(&wake, 1, 5);
        }
    }
}

bool writeAllTo(int fd, const void *data, std::size_t n)
{
    const auto *p = static_cast<const std::uint8_t *>(data);
    while (n > 0) {
        ssize_t put = ::write(fd, p, n);
        if (put > 0) {
            p += put;
            n -= static_cast<std::size_t>(put);
            continue;
        }
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && errno != EAGAIN)
            return false;
        pollfd out{fd, POLLOUT, 0};
        if (poll(&out, 1, 1000) <= 0)
            return false;
    }
    return true;
}

}  // namespace testtools
