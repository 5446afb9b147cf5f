// The exported functions: argument checks and the switch sequences of the
// exchanges; the work is done in the internal pieces.

#include "lunet/lunet.h"

#include "download.h"
#include "link.h"
#include "rate_codes.h"
#include "report.h"
#include "waits.h"

#include "platform/export_guard.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace lunet;

extern "C" {

// --- Port, connection and plain I/O ---------------------------------------

void lunetSetPort(int port)
{
    // This changes the setting alone; an open connection is not reopened.
    if (port >= 1 && port <= 4)
        link().port = port;
}

int lunetGetPort(void) { return link().port; }

void lunetSetPortPath(const char *path)
{
    platform::guardVoidExport([&] { link().path = path ? path : ""; });
}

void lunetSetBaudRate(int code) { link().rate = rateForCode(code); }

int lunetGetBaudRate(void) { return codeForRate(link().rate); }

// On an open link the monitor must hear of the new rate at the old one, so the command and its CR
// go out before the reconnect. Code 12 sends "BC" and CR. Without a connection the rate is just
// stored for the next connect.
void lunetSetBaudRateAndNotifyMonitor(int code)
{
    platform::guardVoidExport([&] {
        Link &l = link();
        if (l.connected) {
            char command[32];
            std::snprintf(command, sizeof command, "B%X", static_cast<unsigned>(code));
            lunetSendStr(command);
            {
                // Notifications are off while the CR goes out, and the 50 ms give it time to leave
                // before the port closes.
                NotedSwitch notify(l.notifySwitch, false);
                lunetSendChar('\r');
                lunetSleep(50);
            }
            disconnect();
            lunetSetBaudRate(code);
            connect();
            return;
        }
        lunetSetBaudRate(code);
    });
}

int lunetConnect(void)
{
    // The first argument of guardExport is the result when an exception is caught, so it has to be
    // the failure value of the particular export: 0 here, 1 in lunetWaitFor and lunetGetStrOfSize.
    return platform::guardExport(0, [&] { return connect() ? 1 : 0; });
}

void lunetDisconnect(void)
{
    platform::guardVoidExport([&] { disconnect(); });
}

int lunetConnectStatus(void) { return link().connected ? 1 : 0; }

void lunetClearCommError(void)
{
    platform::guardVoidExport([&] { emptyRawRingAndQueue(); });
}

void lunetSetRawCharNotifyMsg(unsigned int msg) { link().rawCharNotifyMsg = msg; }
void lunetSetCharNotifyMsg(unsigned int msg) { link().charNotifyMsg = msg; }
void lunetSetHexMsgNotifyMsg(unsigned int msg) { link().hexMsgNotifyMsg = msg; }
void lunetRegisterRawCharNotifyWindow(unsigned int hwnd) { link().rawWindow = hwnd; }
void lunetRegisterCharNotifyWindow(unsigned int hwnd) { link().charWindow = hwnd; }
void lunetRegisterHexMsgNotifyWindow(unsigned int hwnd) { link().hexWindow = hwnd; }

void lunetSendChar(char ch)
{
    platform::guardVoidExport([&] { writePort(&ch, 1); });
}

// The length comes from strlen, so data containing zero bytes has to go through lunetSendByteStr.
// NULL sends nothing.
void lunetSendStr(const char *text)
{
    platform::guardVoidExport([&] {
        if (text)
            writePort(text, std::strlen(text));
    });
}

void lunetSendByteStr(const unsigned char *data, unsigned int n)
{
    platform::guardVoidExport([&] {
        if (data)
            writePort(data, n);
    });
}

int lunetReadBlock(unsigned char *buf, unsigned int n)
{
    return platform::guardExport(0, [&] { return buf ? readPort(buf, n) : 0; });
}

int lunetGetRawCharBlock(unsigned char *buf, unsigned int n)
{
    return platform::guardExport(0, [&] {
        Link &l = link();
        if (!buf)
            return 0;
        // RawRing has its own mutex. If the lock is not obtained the result is 0, the same as for
        // an empty ring, so 0 does not prove that nothing is waiting.
        TimedLock ring(l.ringMutex);
        return ring ? static_cast<int>(l.ring.take(buf, n)) : 0;
    });
}

int lunetInCharPending(void) { return lunetInBufferLevel() > 0 ? 1 : 0; }

int lunetInBufferLevel(void)
{
    return platform::guardExport(0, [&] {
        Link &l = link();
        TimedLock ring(l.ringMutex);
        return ring ? static_cast<int>(l.ring.level()) : 0;
    });
}

// --- Received text and hex messages ----------------------------------------

int lunetGetCharBlock(char *buf, unsigned int n)
{
    return platform::guardExport(0, [&] {
        Link &l = link();
        if (!buf)
            return 0;
        // The text buffer and the hex message queue share bufferMutex, separate from the ring's.
        // Here too a lock that is not obtained reads as nothing received.
        TimedLock buffers(l.bufferMutex);
        return buffers ? static_cast<int>(l.chars.take(buf, n)) : 0;
    });
}

int lunetGetHexMsgCount(void)
{
    return platform::guardExport(0, [&] {
        Link &l = link();
        TimedLock buffers(l.bufferMutex);
        return buffers ? static_cast<int>(l.queue.count()) : 0;
    });
}

int lunetGetHexMsgCountOfType(int type)
{
    return platform::guardExport(0, [&] {
        Link &l = link();
        TimedLock buffers(l.bufferMutex);
        return buffers ? static_cast<int>(l.queue.countOfType(type)) : 0;
    });
}

int lunetFlushHexMsgs(void)
{
    return platform::guardExport(0, [&] {
        Link &l = link();
        TimedLock buffers(l.bufferMutex);
        if (!buffers)
            return 0;
        // Counted and cleared under one lock, so the result is the number of messages really
        // dropped, even if the reader thread is filing more.
        int held = static_cast<int>(l.queue.count());
        l.queue.clear();
        return held;
    });
}

int lunetGetNextHexMsg(char *buf, unsigned int size, unsigned int timeout)
{
    // An empty type matches any message. The flag before the time-out says whether the message is
    // removed from the queue (Get) or left there (Peek).
    return platform::guardExport(0, [&] { return waitForHexMsg(std::nullopt, buf, size, true, timeout); });
}

int lunetPeekNextHexMsg(char *buf, unsigned int size, unsigned int timeout)
{
    return platform::guardExport(0, [&] { return waitForHexMsg(std::nullopt, buf, size, false, timeout); });
}

int lunetGetNextHexMsgOfType(int type, char *buf, unsigned int size, unsigned int timeout)
{
    return platform::guardExport(0, [&] { return waitForHexMsg(type, buf, size, true, timeout); });
}

int lunetPeekNextHexMsgOfType(int type, char *buf, unsigned int size, unsigned int timeout)
{
    return platform::guardExport(0, [&] { return waitForHexMsg(type, buf, size, false, timeout); });
}

// --- Synchronous exchanges, waits and the status report ---------------------
//
// SyncWait goes on before anything is sent: a board that answers at once
// would otherwise have its answer filed (and RawRing emptied) by the reader
// thread before the wait begins.

namespace {
// Sends the text and takes the monitor's echo of it.
void sendTakingEcho(const char *text)
{
    platform::guardVoidExport([&] {
        NotedSwitch syncWait(link().syncWait, true);
        lunetSendStr(text);
        // The result is ignored: a monitor that does not echo is no failure here, and the caller
        // goes on after the short wait.
        waitForString(text, 0, 10);
    });
}
}  // namespace

void lunetSendStrNoEcho(const char *text)
{
    platform::guardVoidExport([&] {
        {
            NotedSwitch notify(link().notifySwitch, false);
            sendTakingEcho(text);
        }
        // Stands outside the inner block so that bytes left over from the exchange are handled
        // after the notification switch has gone back to its earlier state.
        reparsePending();
    });
}

int lunetHexMsgAndResponse(const char *text, char *buf, unsigned int size, unsigned int timeout)
{
    return platform::guardExport(0, [&] {
        NotedSwitch notify(link().notifySwitch, false);
        sendTakingEcho(text);
        // Bytes that came in behind the echo may still sit unfiled in RawRing because SyncWait was
        // on. They have to be parsed before the wait, which looks for a complete framed message.
        reparsePending();
        return waitForHexMsg(std::nullopt, buf, size, true, timeout);
    });
}

namespace {
// The common part of the two send-and-wait exports. It turns waitForChar's 0 for success into 1; a
// failed write skips the wait and gives 0.
int sendAndWaitForChar(const void *data, std::size_t n, char ch, unsigned timeout)
{
    return platform::guardExport(0, [&] {
        Link &l = link();
        NotedSwitch notify(l.notifySwitch, false);
        int arrived = 0;
        {
            // SyncWait covers the send and the wait but ends before reparsePending, which deals
            // with what arrived besides the awaited character.
            NotedSwitch syncWait(l.syncWait, true);
            if (writePort(data, n) == 1)
                arrived = waitForChar(ch, 0, timeout) == 0 ? 1 : 0;
        }
        reparsePending();
        return arrived;
    });
}
}  // namespace

int lunetSendStrAndWaitForChar(const char *text, char ch, unsigned int timeout)
{
    // NULL becomes length 0, so strlen is not called on it.
    return platform::guardExport(0,
                                 [&] { return sendAndWaitForChar(text, text ? std::strlen(text) : 0, ch, timeout); });
}

int lunetSendBinStrAndWaitForChar(const unsigned char *data, unsigned int n, char ch, unsigned int timeout)
{
    return platform::guardExport(0, [&] { return sendAndWaitForChar(data, data ? n : 0, ch, timeout); });
}

// Reads n bytes one at a time, without adding a terminator. The time-out starts anew for each
// byte: 10 bytes at 100 ms can take nearly a second. After a time-out buf keeps the bytes read so
// far. An n of 0 or less succeeds at once, even with a NULL buf.
int lunetGetStrOfSize(char *buf, int n, platform::WindowHandle hwnd, int timeout)
{
    return platform::guardExport(1, [&] {
        Link &l = link();
        if (n > 0 && !buf)
            return 1;
        NotedSwitch notify(l.notifySwitch, false);
        NotedSwitch syncWait(l.syncWait, true);
        const unsigned ms = timeout > 0 ? static_cast<unsigned>(timeout) : 0;
        for (int i = 0; i < n; ++i) {
            std::uint8_t byte = 0;
            if (readOneChar(byte, hwnd, ms) != 0)
                return 1;
            buf[i] = static_cast<char>(byte);
        }
        return 0;
    });
}

int lunetSendBinStrAndGetResponseOfSize(const unsigned char *data, unsigned int n, char *buf, int len,
                                        unsigned int timeout)
{
    return platform::guardExport(0, [&] {
        Link &l = link();
        if (!data || !buf)
            return 0;
        NotedSwitch notify(l.notifySwitch, false);
        int arrived = 0;
        {
            NotedSwitch syncWait(l.syncWait, true);
            // lunetGetStrOfSize takes a signed time-out and treats negative values as 0. Without
            // the cut, 0xFFFFFFFF would turn from the longest wait into none.
            const int ms = static_cast<int>(std::min(timeout, 0x7FFFFFFFu));
            // The inner call sets both switches again for its own duration; SyncWait has to be on
            // here already, before the write, to cover a fast answer. Its 0 for success becomes 1.
            if (writePort(data, n) == 1)
                arrived = lunetGetStrOfSize(buf, len, 0, ms) == 0 ? 1 : 0;
        }
        reparsePending();
        return arrived;
    });
}

int lunetSendStrAndGetResponseOfSize(const char *text, char *buf, int len, unsigned int timeout)
{
    return platform::guardExport(0, [&] {
        if (!text || !buf)
            return 0;
        return lunetSendBinStrAndGetResponseOfSize(reinterpret_cast<const unsigned char *>(text),
                                                   static_cast<unsigned>(std::strlen(text)), buf, len, timeout);
    });
}

// A bare wait: unlike the exchanges it leaves the notification switch and SyncWait as they are, so
// a caller that sends first gets no protection from the reader thread taking the answer. A
// negative time-out counts as 0.
int lunetWaitFor(char ch, platform::WindowHandle hwnd, int timeout)
{
    return platform::guardExport(
        1, [&] { return waitForChar(ch, hwnd, timeout > 0 ? static_cast<unsigned>(timeout) : 0); });
}

void lunetSleep(unsigned int ms)
{
    // Window messages are handled during the sleep, so the caller's window code can run before
    // this returns.
    platform::guardVoidExport([&] { sleepPumping(ms); });
}

void lunetSetReportWindow(platform::WindowHandle hwnd)
{
    platform::guardVoidExport([&] { setReportWindow(hwnd); });
}

void lunetGetLastReport(char *dst, unsigned int size)
{
    platform::guardVoidExport([&] {
        // A size of 0 must stop here, as size - 1 would wrap to a huge count. With size 5, "Skiff
        // sent" is copied as "Skif" and the terminator.
        if (!dst || size == 0)
            return;
        const std::string text = lastReport();
        const std::size_t n = std::min<std::size_t>(text.size(), size - 1);
        std::memcpy(dst, text.data(), n);
        dst[n] = '\0';
    });
}

// --- Hex download and monitor bootstrap --------------------------------------

int lunetDownload(const char *path)
{
    return platform::guardExport(0, [&] { return downloadFile(path); });
}

int DownloadHexRecords(const char *path)
{
    return platform::guardExport(0, [&] { return downloadHexRecords(path); });
}

int lunetBootstrapAndDownloadMonitor(char handshake, const char *scriptPath, const char *skiffPath,
                                     const char *monitorPath)
{
    // The last argument is both a switch and the command letter sent to the monitor, followed by
    // the noted rate code.
    return platform::guardExport(0,
                                 [&] { return bootstrapMonitor(handshake, scriptPath, skiffPath, monitorPath, 'B'); });
}

int lunetXBootstrapAndDownloadMonitor(char handshake, const char *scriptPath, const char *skiffPath,
                                      const char *monitorPath)
{
    // Mode 0 skips the rate command and the second reconnect.
    return platform::guardExport(0, [&] { return bootstrapMonitor(handshake, scriptPath, skiffPath, monitorPath, 0); });
}

}  // extern "C"
