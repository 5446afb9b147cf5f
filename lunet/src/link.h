#pragma once
// The one connection of the process: its settings, switches, receive
// buffers under their two locks, the port and the reader thread.
//
// Lock order: ringMutex, then bufferMutex inside it; never the other way.
// Every acquisition waits at most 100 ms; an operation that does not get its
// lock in that time leaves the buffer alone.

#include "buffers.h"
#include "hex_msg_queue.h"
#include "receive_parser.h"

#include "platform/messages.h"
#include "platform/serial_line.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace lunet {

using Clock = std::chrono::steady_clock;
using platform::WindowHandle;

constexpr auto kLockWait = std::chrono::milliseconds(100);
constexpr int kDefaultPort = 2;
constexpr int kDefaultRate = 57600;
constexpr unsigned kRawCharNotifyMsg = 1025;
constexpr unsigned kCharNotifyMsg = 1026;
constexpr unsigned kHexMsgNotifyMsg = 1027;
constexpr unsigned kWaitTimeoutMs = 1000;

// A lock whose acquisition can give up. (Ours rather than std::timed_mutex,
// whose timed wait the thread sanitizer of our compiler does not follow.)
class TimedMutex {
public:
    bool tryLockFor(Clock::duration limit)
    {
        std::unique_lock guard(mutex_);
        if (!released_.wait_for(guard, limit, [this] { return !locked_; }))
            return false;
        locked_ = true;
        return true;
    }
    void unlock()
    {
        {
            std::lock_guard guard(mutex_);
            locked_ = false;
        }
        released_.notify_one();
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool locked_ = false;
};

class TimedLock {
public:
    explicit TimedLock(TimedMutex &m) : mutex_(m), owned_(m.tryLockFor(kLockWait)) {}
    ~TimedLock()
    {
        if (owned_)
            mutex_.unlock();
    }
    TimedLock(const TimedLock &) = delete;
    TimedLock &operator=(const TimedLock &) = delete;
    explicit operator bool() const { return owned_; }

private:
    TimedMutex &mutex_;
    bool owned_;
};

// A switch noted on entry and set for the length of a step; put back by
// restore() or at the end of the scope.
class NotedSwitch {
public:
    NotedSwitch(std::atomic<bool> &flag, bool value) : flag_(flag), noted_(flag.exchange(value)) {}
    ~NotedSwitch() { restore(); }
    NotedSwitch(const NotedSwitch &) = delete;
    NotedSwitch &operator=(const NotedSwitch &) = delete;
    void restore() { flag_ = noted_; }
    bool noted() const { return noted_; }

private:
    std::atomic<bool> &flag_;
    bool noted_;
};

struct Link {
    Link();
    ~Link();
    // Back to the state at load, disconnected (for tests that share a process).
    void reset();

    // Settings. The caller's thread changes them; the reader thread reads
    // the notification ones.
    std::atomic<int> port{kDefaultPort};
    std::string path;  // a device named by the caller, in place of the port's
    std::atomic<int> rate{kDefaultRate};
    std::atomic<unsigned> rawCharNotifyMsg{kRawCharNotifyMsg};
    std::atomic<unsigned> charNotifyMsg{kCharNotifyMsg};
    std::atomic<unsigned> hexMsgNotifyMsg{kHexMsgNotifyMsg};
    std::atomic<WindowHandle> rawWindow{0};
    std::atomic<WindowHandle> charWindow{0};
    std::atomic<WindowHandle> hexWindow{0};
    std::atomic<bool> notifySwitch{true};
    std::atomic<bool> hexNotifySwitch{true};
    std::atomic<bool> syncWait{false};
    std::atomic<bool> binaryMode{false};
    std::atomic<unsigned> waitTimeoutMs{kWaitTimeoutMs};
    std::atomic<bool> connected{false};

    TimedMutex ringMutex;
    RawRing ring;
    TimedMutex bufferMutex;
    ByteBuffer pending;
    ByteBuffer chars;
    ReceiveParser parser;
    HexMsgQueue queue;

    // Guards the line against closing while the caller's side uses it.
    std::mutex portMutex;
    platform::SerialLine line;
    int wakeFd = -1;
    std::thread reader;

    // Lets waits sleep until the reader thread files a block.
    std::mutex arrivalMutex;
    std::condition_variable arrivalChanged;
    std::uint64_t arrivals = 0;

    std::uint64_t arrivalCount();
    // Returns when a block arrives after `seen` was taken, or after `slice`.
    void awaitArrival(std::uint64_t seen, Clock::duration slice);
    void signalArrival();
};

Link &link();

bool connect();
void disconnect();
// 1 when every byte went out, 0 when not connected or the line failed.
int writePort(const void *data, std::size_t n);
// What is queued at the port, at most n bytes; 0 when none or not connected.
int readPort(std::uint8_t *buffer, std::size_t n);

// What the reader thread does with each block it reads.
void fileReceivedBlock(const std::uint8_t *bytes, std::size_t n);
// ParseReceived with its notifications; bufferMutex must be held.
void parseReceived(const std::uint8_t *bytes, std::size_t n);
// Parses and empties PendingBuffer when SyncWait is off and a char or hex
// window is registered.
void reparsePending();
// Empties RawRing, PendingBuffer, CharBuffer and the frame collected so far.
void resetBuffers();
// Both positions of RawRing back to 0.
void emptyRawRing();
void emptyRawRingAndQueue();

}  // namespace lunet
