/*
 * Runs the serial connection. connect() opens the port and starts a reader thread, which polls the
 * line and passes each block to fileReceivedBlock(). From there bytes go to the ring and, unless
 * syncWait is on, through pending and the parser to the text buffer and the message queue, with
 * notifications posted to the registered windows. The caller's side uses the port under portMutex.
 * disconnect() joins the reader before the line and the wake descriptor are closed.
 */
#include "link.h"

#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace lunet {

namespace {

constexpr std::size_t kReadBlock = 80;

void closePort(Link &l);

void readerThread(Link &l)
{
    {
        TimedLock buffers(l.bufferMutex);
        if (buffers)
            l.pending.clear();
    }
    bool lineUp = true;
    std::uint8_t block[kReadBlock];
    while (l.connected) {
        pollfd fds[2] = {{l.wakeFd, POLLIN, 0}, {l.line.fd(), POLLIN, 0}};
        // Slot 0 is the wake descriptor, so a count of 1 leaves the line out. A hung-up line would
        // make poll() return at once, again and again.
        int ready = poll(fds, lineUp ? 2 : 1, -1);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[0].revents != 0)
            break;  // woken to stop
        if (!lineUp)
            continue;
        if (fds[1].revents & POLLIN) {
            for (;;) {
                long got = l.line.readSome(block, sizeof block);
                if (got < 0)
                    lineUp = false;
                if (got <= 0)
                    break;
                fileReceivedBlock(block, static_cast<std::size_t>(got));
            }
        }
        // A hung-up line (the other end of a pseudo-terminal closed) stays
        // quiet; the thread then only waits to be stopped.
        if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL))
            lineUp = false;
    }
}

bool openPort(Link &l)
{
    std::string device = l.path;
    if (device.empty()) {
        if (l.port >= 5)
            return false;
        device = platform::serialPortPath(l.port);
    }
    std::lock_guard guard(l.portMutex);
    if (!l.line.open(device, l.rate, 1))
        return false;
    l.line.purge();
    l.line.setDtr(false);
    l.line.setRts(false);
    // Set before the thread starts, since the reader's loop ends as soon as it finds connected
    // false.
    l.connected = true;
    try {
        l.reader = std::thread(readerThread, std::ref(l));
    } catch (const std::system_error &) {
        l.connected = false;
        l.line.close();
        return false;
    }
    l.line.setDtr(true);
    return true;
}

void closePort(Link &l)
{
    // Cleared before portMutex is taken, so a writePort() or readPort() that gets the mutex later
    // sees it and returns 0.
    l.connected = false;
    if (l.reader.joinable()) {
        std::uint64_t one = 1;
        // The reader's poll() has no timeout; without this signal a quiet line would keep join()
        // waiting.
        if (write(l.wakeFd, &one, sizeof one) != sizeof one) {
            // The counter can only be full if it was already signalled.
        }
        l.reader.join();
    }
    std::lock_guard guard(l.portMutex);
    l.line.setDtr(false);
    l.line.purge();
    l.line.close();
}

void closeWakeFd(Link &l)
{
    if (l.wakeFd >= 0)
        close(l.wakeFd);
    l.wakeFd = -1;
}

}  // namespace

Link::Link() = default;

Link::~Link()
{
    closePort(*this);
    closeWakeFd(*this);
}

void Link::reset()
{
    // Joins the reader first, so it files no block while the ring and queue are emptied below
    // without their locks.
    disconnect();
    port = kDefaultPort;
    path.clear();
    rate = kDefaultRate;
    rawCharNotifyMsg = kRawCharNotifyMsg;
    charNotifyMsg = kCharNotifyMsg;
    hexMsgNotifyMsg = kHexMsgNotifyMsg;
    rawWindow = charWindow = hexWindow = 0;
    notifySwitch = hexNotifySwitch = true;
    syncWait = binaryMode = false;
    waitTimeoutMs = kWaitTimeoutMs;
    ring.clear();
    resetBuffers();
    queue.clear();
}

std::uint64_t Link::arrivalCount()
{
    std::lock_guard guard(arrivalMutex);
    return arrivals;
}

void Link::awaitArrival(std::uint64_t seen, Clock::duration slice)
{
    std::unique_lock guard(arrivalMutex);
    // The count is compared with one taken earlier, so an arrival just before the wait is not
    // lost: with seen 7 and arrivals already 8 this returns at once. Take arrivalCount() before
    // looking at the buffers.
    arrivalChanged.wait_for(guard, slice, [&] { return arrivals != seen; });
}

void Link::signalArrival()
{
    {
        std::lock_guard guard(arrivalMutex);
        ++arrivals;
    }
    arrivalChanged.notify_all();
}

Link &link()
{
    static Link instance;
    return instance;
}

bool connect()
{
    Link &l = link();
    if (l.connected)
        disconnect();
    emptyRawRingAndQueue();
    // Made before the port opens because the reader polls it from its first turn; a new descriptor
    // carries no earlier stop signal.
    l.wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (l.wakeFd < 0)
        return false;
    if (!openPort(l)) {
        closeWakeFd(l);
        return false;
    }
    return true;
}

void disconnect()
{
    Link &l = link();
    {
        TimedLock ring(l.ringMutex);
        if (ring)
            l.ring.discard();
    }
    if (l.connected)
        closePort(l);
    closeWakeFd(l);
}

int writePort(const void *data, std::size_t n)
{
    Link &l = link();
    // Held through the write, so closePort() cannot close the line in the middle of it.
    std::lock_guard guard(l.portMutex);
    if (!l.connected)
        return 0;
    return l.line.writeAll(data, n) ? 1 : 0;
}

int readPort(std::uint8_t *buffer, std::size_t n)
{
    Link &l = link();
    std::lock_guard guard(l.portMutex);
    if (!l.connected)
        return 0;
    std::size_t queued = l.line.queuedIn();
    if (queued < n)
        n = queued;
    long got = l.line.readSome(buffer, n);
    return got > 0 ? static_cast<int>(got) : 0;
}

void parseReceived(const std::uint8_t *bytes, std::size_t n)
{
    Link &l = link();
    if (n == 0)
        return;
    // Read once, so parsing and posting use the same windows even if another thread changes them
    // in between.
    const WindowHandle charWindow = l.charWindow;
    const WindowHandle hexWindow = l.hexWindow;
    ParseOutcome outcome = l.parser.parse(bytes, n, l.chars, l.queue, charWindow != 0, hexWindow != 0);
    // With the switch off the bytes have still been parsed and stored; only the messages are left
    // out.
    if (!l.notifySwitch)
        return;
    if (outcome.textArrived && charWindow != 0 && l.charNotifyMsg != 0)
        platform::postMessage(charWindow, l.charNotifyMsg);
    if (outcome.frameArrived && hexWindow != 0 && l.hexNotifySwitch && l.hexMsgNotifyMsg != 0)
        platform::postMessage(hexWindow, l.hexMsgNotifyMsg);
}

namespace {
// bufferMutex held.
void parsePendingLocked(Link &l)
{
    // Without a char or hex window the bytes stay in pending, until a later block or
    // reparsePending() finds one registered.
    if (l.pending.empty() || (l.charWindow == 0 && l.hexWindow == 0))
        return;
    parseReceived(reinterpret_cast<const std::uint8_t *>(l.pending.data()), l.pending.size());
    l.pending.clear();
}
}  // namespace

void fileReceivedBlock(const std::uint8_t *bytes, std::size_t n)
{
    Link &l = link();
    {
        TimedLock ring(l.ringMutex);
        if (!ring)
            return;
        l.ring.put(bytes, n);
        // With syncWait on the block goes to the ring only: nothing is parsed or posted, but the
        // arrival is still signalled.
        if (!l.syncWait) {
            {
                TimedLock buffers(l.bufferMutex);
                if (buffers)
                    l.pending.append(reinterpret_cast<const char *>(bytes), n);
            }
            const WindowHandle rawWindow = l.rawWindow;
            const unsigned rawMsg = l.rawCharNotifyMsg;
            if (rawWindow != 0 && rawMsg != 0)
                platform::postMessage(rawWindow, rawMsg);
            else
                l.ring.clear();  // nobody reads it
            TimedLock buffers(l.bufferMutex);
            if (buffers)
                parsePendingLocked(l);
        }
    }
    // Both locks are released by now, so a woken waiter does not have to wait for this call to let
    // go of them.
    l.signalArrival();
}

void reparsePending()
{
    Link &l = link();
    if (l.syncWait)
        return;
    TimedLock buffers(l.bufferMutex);
    if (buffers)
        parsePendingLocked(l);
}

void emptyRawRing()
{
    Link &l = link();
    TimedLock ring(l.ringMutex);
    if (ring)
        l.ring.clear();
}

void emptyRawRingAndQueue()
{
    emptyRawRing();
    Link &l = link();
    TimedLock buffers(l.bufferMutex);
    if (buffers)
        l.queue.clear();
}

void resetBuffers()
{
    emptyRawRing();
    Link &l = link();
    // One hold of the lock covers all three, so the reader cannot parse between the steps. The
    // message queue is kept.
    TimedLock buffers(l.bufferMutex);
    if (buffers) {
        l.pending.clear();
        l.chars.clear();
        l.parser.reset();
    }
}

}  // namespace lunet
