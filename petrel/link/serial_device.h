// The device under a serial port: a terminal device opened through the
// platform's SerialLine. The port talks to it through this small interface
// so that the download's timing can be tested on a line the test drives
// by hand.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace petrel {

class SerialDevice {
public:
    virtual ~SerialDevice();

    // stopBits 1 or 2.
    virtual bool Open(const std::string &path, int bitsPerSecond, int stopBits) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual bool SetRate(int bitsPerSecond) = 0;
    virtual bool SetStopBits(int stopBits) = 0;
    // Ignored where the device has no such line (a pseudo-terminal).
    virtual void SetDtr(bool on) = 0;
    virtual void SetRts(bool on) = 0;
    // Drops what waits in the driver's receive queue.
    virtual void PurgeInput() = 0;
    virtual std::size_t Waiting() const = 0;
    // What waits, at most n bytes, without waiting for more.
    virtual std::size_t Read(void *buffer, std::size_t n) = 0;
    // Blocks until all is written; false when the line failed.
    virtual bool Write(const void *data, std::size_t n) = 0;
    // A descriptor that polls readable when bytes arrive; -1 when there is
    // none (closed, or a device that cannot be waited on).
    virtual int WaitHandle() const { return -1; }
};

// A terminal device on the platform's SerialLine.
std::unique_ptr<SerialDevice> MakeTerminalDevice();

}  // namespace petrel
