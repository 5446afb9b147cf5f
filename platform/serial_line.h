#pragma once
// A serial line on a POSIX terminal device: a port of the link.
//
// The line is opened for exclusive use, raw: 8 data bits, no parity, no flow
// control, the given stop bits. Rates that the termios speed codes lack go
// through the kernel's arbitrary-rate interface. Modem lines (DTR, RTS) are
// set where the device has them; a pseudo-terminal has none, and refusing
// them is not an error.

#include "platform/export.h"

#include <cstddef>
#include <string>

namespace platform {

// Device path of port n (1-based): the path set for it, or /dev/ttyS<n-1>.
PLATFORM_API std::string serialPortPath(int port);
// An empty path puts the port back to its default.
PLATFORM_API void setSerialPortPath(int port, const std::string &path);

// Bits per second of an open terminal descriptor; 0 when it cannot be read.
PLATFORM_API int lineRate(int fd);
// Sets the rate of an open terminal descriptor; false when refused.
PLATFORM_API bool setLineRate(int fd, int bitsPerSecond);

class PLATFORM_API SerialLine {
public:
    SerialLine() = default;
    ~SerialLine();
    SerialLine(const SerialLine &) = delete;
    SerialLine &operator=(const SerialLine &) = delete;

    // False, with the reason in lastError(), when the device cannot be
    // opened, is held by someone else, or refuses the settings.
    bool open(const std::string &path, int bitsPerSecond, int stopBits = 1);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    // For waiting on the line with poll(); -1 when closed.
    int fd() const { return fd_; }
    const std::string &lastError() const { return error_; }

    // 1 or 2 on an open line; false when refused.
    bool setStopBits(int stopBits);
    void setDtr(bool on);
    void setRts(bool on);
    // Discards what is queued in both directions.
    void purge();
    // Bytes received and not yet read.
    std::size_t queuedIn() const;

    // Reads at most n bytes that are already there, without waiting: the
    // count, 0 when none are there (a hung-up line has none either), -1 when
    // the line failed.
    long readSome(void *buffer, std::size_t n);
    // Writes all n bytes, waiting for room while the line drains. False on an
    // error, a hang-up, or when the line takes nothing for longer than its
    // rate can explain.
    bool writeAll(const void *data, std::size_t n);

private:
    bool configure(int bitsPerSecond, int stopBits);
    bool fail(const std::string &what);

    int fd_ = -1;
    int rate_ = 0;
    std::string error_;
};

}  // namespace platform
