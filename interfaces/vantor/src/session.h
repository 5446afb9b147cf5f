#pragma once
// The library's one session with the board: where notifications go, who
// may talk, and the command-and-reply exchange on the serial link.

#include "protocol.h"

#include "platform/messages.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace vantor {

using Clock = std::chrono::steady_clock;
using platform::WindowHandle;

// One caller talks to the board at a time. A thread that already holds the
// lock (a message handler run inside one of our waits) is refused at once;
// other threads wait at most their limit.
class TalkLock {
public:
    bool acquire(Clock::duration limit);
    void release();

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
    std::thread::id owner_;
};

class Talk {
public:
    Talk(TalkLock &lock, Clock::duration limit) : lock_(lock), held_(lock.acquire(limit)) {}
    ~Talk()
    {
        if (held_)
            lock_.release();
    }
    Talk(const Talk &) = delete;
    Talk &operator=(const Talk &) = delete;
    explicit operator bool() const { return held_; }

private:
    TalkLock &lock_;
    bool held_;
};

struct Session {
    std::atomic<WindowHandle> bar{0};
    std::atomic<int> shown{0};
    std::atomic<WindowHandle> terminal{0};
    std::atomic<unsigned> charsMsg{0};
    std::atomic<unsigned> stopMsg{0};
    std::atomic<WindowHandle> progressWindow{0};
    std::atomic<unsigned> progressMsg{0};
    std::atomic<bool> downloading{false};
    std::atomic<bool> terminateRequested{false};

    TalkLock talk;
    std::uint8_t sequence = 0;  // under talk

    std::mutex charsMutex;
    std::string staged;  // received text taken from the link, not yet handed out
};

Session &session();

// One exchange, the caller holding the talk lock: the command frame (its
// sequence number first) and CR go out, and the reply of that type and
// number is awaited. The reply's data after the sequence number and the
// status, when the board did it and sent as many of them as the command's
// reply has.
std::optional<std::vector<std::uint8_t>> exchange(Command command, std::span<const std::uint8_t> args);
// The same, taking the talk lock for it.
std::optional<std::vector<std::uint8_t>> talkOnce(Command command, std::span<const std::uint8_t> args);
// How long a call waits for the exchange of the command, and for the talk
// lock before it.
Clock::duration exchangeTime(Command command);

// Posts the stop message for every stop report the link holds.
void collectStops();
// Received text for the terminal (VantorGetChars).
int takeChars(char *buf, int size, int *more);

}  // namespace vantor
