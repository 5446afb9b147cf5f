/*
 * Waits are polling loops on the caller's thread: note the arrival count, look for data, pump
 * messages, look again, then wait on the link for a slice of at most 5 ms. The byte waits take
 * from the ring under ringMutex with syncWait on, while the hex message wait searches the queue
 * under bufferMutex. What a string wait leaves in the ring goes on to pending. No function here
 * holds both mutexes at once.
 */
#include "waits.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>

namespace lunet {

namespace {

// How long a wait sleeps between two pumps of the caller's messages.
constexpr auto kPumpSlice = std::chrono::milliseconds(5);

bool expired(Clock::time_point start, unsigned ms) { return Clock::now() - start > std::chrono::milliseconds(ms); }

Clock::duration sliceUntil(Clock::time_point start, unsigned ms)
{
    // The extra millisecond matches expired(), which wants more than ms to have passed; without it
    // the slice would be zero at the limit and the loop would spin. With ms 20, 10 ms in leaves
    // 11, cut to 5; 18 ms in leaves 3. A negative rest becomes zero.
    auto left = start + std::chrono::milliseconds(ms) + std::chrono::milliseconds(1) - Clock::now();
    return std::clamp<Clock::duration>(left, Clock::duration::zero(), kPumpSlice);
}

bool takeRawByte(std::uint8_t &out)
{
    Link &l = link();
    TimedLock ring(l.ringMutex);
    // A lock that was not obtained counts as no byte, so the caller's loop simply tries again.
    return ring && l.ring.take(&out, 1) == 1;
}

// The next byte from RawRing, pumping messages while there is none; false
// once more than ms milliseconds have passed since start.
bool nextRawByte(std::uint8_t &out, Clock::time_point start, unsigned ms)
{
    Link &l = link();
    for (;;) {
        // Read before looking at the ring, so that a byte arriving after the look is not yet
        // counted in seen.
        std::uint64_t seen = l.arrivalCount();
        if (takeRawByte(out))
            return true;
        platform::pumpMessages();
        // Message handlers may have run for a while, so look again before testing the time: a byte
        // that is there wins over the time-out, even with ms 0.
        if (takeRawByte(out))
            return true;
        if (expired(start, ms))
            return false;
        l.awaitArrival(seen, sliceUntil(start, ms));
    }
}

void showByte(WindowHandle hwnd, std::uint8_t byte)
{
    if (hwnd == 0)
        return;
    // The byte reaches the window sign-extended: 0x41 stays 0x41, but 0xE9 becomes -23 with the
    // upper bits set, so a receiver wanting the byte must mask the low eight bits.
    auto sextended = static_cast<std::intptr_t>(static_cast<signed char>(byte));
    platform::sendMessage(hwnd, kCharNotifyMsg, static_cast<std::uintptr_t>(sextended), 0);
}

}  // namespace

int waitForChar(char ch, WindowHandle hwnd, unsigned ms)
{
    NotedSwitch syncWait(link().syncWait, true);
    const auto start = Clock::now();
    std::uint8_t byte = 0;
    // The limit runs from start and is not renewed by bytes that do not match; those are shown and
    // used up.
    while (nextRawByte(byte, start, ms)) {
        showByte(hwnd, byte);
        // Compared as unsigned, since a char of 0xE9 may be negative and would then not equal the
        // byte 0xE9.
        if (byte == static_cast<std::uint8_t>(ch))
            return 0;
    }
    return 1;
}

int readOneChar(std::uint8_t &out, WindowHandle hwnd, unsigned ms)
{
    NotedSwitch syncWait(link().syncWait, true);
    if (!nextRawByte(out, Clock::now(), ms))
        return 1;
    showByte(hwnd, out);
    return 0;
}

int waitForString(const char *text, WindowHandle hwnd, unsigned ms)
{
    NotedSwitch syncWait(link().syncWait, true);
    bool all = true;
    // A null or empty text needs no character, so the result is 0 and the ring is still drained.
    for (const char *p = text; p && *p; ++p) {
        if (waitForChar(*p, hwnd, ms) != 0) {
            all = false;
            break;
        }
    }
    // Also done after a time-out. For "OK" and incoming "xO1K>", the first four bytes are used up
    // and ">" goes to pending.
    drainRawToPending();
    return all ? 0 : 1;
}

std::size_t drainRawToPending()
{
    Link &l = link();
    std::size_t moved = 0;
    for (;;) {
        std::uint8_t block[1000];
        std::size_t n = 0;
        {
            TimedLock ring(l.ringMutex);
            if (!ring)
                return moved;
            n = l.ring.take(block, sizeof block);
        }
        if (n == 0)
            return moved;
        TimedLock buffers(l.bufferMutex);
        if (buffers && l.pending.size() + n < kBufferSize)
            l.pending.append(reinterpret_cast<const char *>(block), n);
        moved += n;
    }
}

void sleepPumping(unsigned ms)
{
    const auto start = Clock::now();
    // The messages are pumped at least once, even with ms 0.
    do {
        platform::pumpMessages();
        std::this_thread::sleep_for(sliceUntil(start, ms));
    } while (!expired(start, ms));
}

namespace {
// The first matching message; bufferMutex held.
std::optional<std::size_t> findMessage(const HexMsgQueue &queue, std::optional<int> type)
{
    return type ? queue.firstOfType(*type) : queue.first();
}

bool messageQueued(std::optional<int> type)
{
    Link &l = link();
    TimedLock buffers(l.bufferMutex);
    return buffers && findMessage(l.queue, type).has_value();
}
}  // namespace

int waitForHexMsg(std::optional<int> type, char *buf, unsigned size, bool remove, unsigned timeout)
{
    Link &l = link();
    if (buf == nullptr)
        return 0;
    NotedSwitch hexNotify(l.hexNotifySwitch, false);
    // A zero timeout skips the loop and looks at the queue once, without pumping.
    if (timeout != 0 && !messageQueued(type)) {
        const auto start = Clock::now();
        for (;;) {
            std::uint64_t seen = l.arrivalCount();
            platform::pumpMessages();
            if (messageQueued(type))
                break;
            if (expired(start, timeout))
                return 0;
            l.awaitArrival(seen, sliceUntil(start, timeout));
        }
    }
    TimedLock buffers(l.bufferMutex);
    if (!buffers)
        return 0;
    // Searched afresh, because messageQueued() released the lock and its find may be gone by now.
    std::optional<std::size_t> at = findMessage(l.queue, type);
    if (!at)
        return 0;
    const std::string &message = l.queue.at(*at);
    // The terminating zero needs room too: ten characters do not fit in size 10, and the result is
    // -11.
    if (message.size() >= size) {
        // It stays queued, so a caller with a larger buffer still gets it.
        if (size > 0)
            buf[0] = '\0';
        return -static_cast<int>(message.size() + 1);
    }
    std::memcpy(buf, message.c_str(), message.size() + 1);
    // Must follow the copy, because message refers to the entry inside the queue.
    if (remove)
        l.queue.removeAt(*at);
    return 1;
}

}  // namespace lunet
