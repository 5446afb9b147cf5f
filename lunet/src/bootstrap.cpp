// Bringing up a monitor on a bare board: a handshake, the bootstrap script,
// the loader Skiff, the monitor's hex file, its start and its rate.

#include "download.h"
#include "link.h"
#include "rate_codes.h"
#include "report.h"
#include "waits.h"

#include <cstdio>

namespace lunet {

namespace {

constexpr int kBootstrapRateCode = 6;  // 19200 bits per second

void sendText(const char *text) { writePort(text, std::char_traits<char>::length(text)); }

// Sends a zero byte and waits for the expected answer, at most twice. The time-out applies to each
// attempt, so a silent board holds the caller for about two of them.
bool handshake(char expected, unsigned timeout)
{
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const std::uint8_t zero = 0;
        writePort(&zero, 1);
        if (waitForChar(expected, 0, timeout) == 0)
            return true;
        report("No handshake byte... Trying again...");
    }
    return false;
}

// Sends a file whole and waits for the board's answer to it.
bool sendFileFor(const char *path, char answer, const char *failure, unsigned timeout)
{
    // loadDownloadFile has already reported why it failed, so nothing is added here.
    std::optional<std::string> text = loadDownloadFile(path);
    if (!text)
        return false;
    writePort(text->data(), text->size());
    if (waitForChar(answer, 0, timeout) != 0) {
        report(failure);
        return false;
    }
    return true;
}

bool sendBootstrapScripts(char handshakeChar, const char *scriptPath, const char *skiffPath)
{
    NotedSwitch notify(link().notifySwitch, false);
    const unsigned timeout = link().waitTimeoutMs;
    sleepPumping(kSettleMs);
    if (!handshake(handshakeChar, timeout)) {
        report("Handshake byte not received. RESET and try again");
        return false;
    }
    report("Handshake byte received");
    if (!sendFileFor(scriptPath, '#', "Cannot send bootstrap script. RESET and try again", timeout))
        return false;
    report("Bootstrap script sent successfully...");
    if (!sendFileFor(skiffPath, '>', "Cannot send skiff. RESET and try again", timeout))
        return false;
    report("Skiff sent successfully");
    sendText("\r");
    return true;
}

// The rate is stored before the link is reopened, because connect is what puts it to use.
void reconnectAt(int code)
{
    link().rate = rateForCode(code);
    disconnect();
    connect();
}

}  // namespace

// Runs the steps in the order the board needs them: script, Skiff, monitor file, start command,
// then the rate. Each step waits for the answer to the one before. The result becomes 1 only after
// the started monitor has answered "16"; the failures in between fall through to the common
// ending.
int bootstrapMonitor(char handshakeChar, const char *scriptPath, const char *skiffPath, const char *monitorPath,
                     char mode)
{
    Link &l = link();
    l.binaryMode = true;
    l.notifySwitch = false;
    // The board answers each step at once; its answers must stay in RawRing
    // from the moment a step is sent.
    NotedSwitch syncWait(l.syncWait, true);
    const unsigned timeout = l.waitTimeoutMs;
    // Read before reconnectAt overwrites the rate, since the command and the reconnect further
    // down need the old one.
    const int noted = codeForRate(l.rate);
    reconnectAt(kBootstrapRateCode);

    int result = 0;
    if (sendBootstrapScripts(handshakeChar, scriptPath, skiffPath)) {
        sendText("\r");
        // The monitor file goes out only once the loader has announced itself. As binaryMode is
        // on, its records start with ':' instead of '='.
        if (waitForString("skiff", 0, timeout) == 0 && downloadFile(monitorPath) == 1) {
            report("Bootstrap successful...");
            // Sent as an array with its size, because sendText would stop at the zero byte.
            const std::uint8_t start[] = {'G', 0xC0, 0x00};
            writePort(start, sizeof start);
            if (waitForString("16", 0, timeout) != 0) {
                report(" monitor not responding... RESET and try again");
            } else {
                {
                    TimedLock buffers(l.bufferMutex);
                    if (buffers)
                        l.chars.clear();
                }
                if (mode != 0) {
                    char command[32];
                    // With mode 'B' and a noted code of 12 the command is "BC".
                    std::snprintf(command, sizeof command, "%c%X", mode, static_cast<unsigned>(noted));
                    sendText(command);
                    sendText("\r");
                    // The command still travels at the bootstrap rate, so it gets time to leave
                    // and take effect before the link changes over.
                    sleepPumping(kSettleMs);
                    reconnectAt(noted);
                }
                sleepPumping(kSettleMs);
                // Drops what the start and the rate change left behind, so that the windows hear
                // only of what follows the next CR.
                resetBuffers();
                l.notifySwitch = true;
                sendText("\r");
                report(" monitor ready...");
                result = 1;
            }
        }
    }
    // Success and failure both end here, with binary mode off, the buffers reset and notifications
    // on.
    l.binaryMode = false;
    resetBuffers();
    l.notifySwitch = true;
    return result;
}

}  // namespace lunet
