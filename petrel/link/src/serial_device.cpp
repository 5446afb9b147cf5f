/*
 * Puts a terminal serial line behind the SerialDevice interface. Most calls pass straight to the
 * one line the device owns, while the input purge goes to termios through its descriptor.
 * MakeTerminalDevice hands over sole ownership of a device that still has to be opened.
 */
#include "petrel/link/serial_device.h"

#include "platform/serial_line.h"

#include <termios.h>

namespace petrel {

SerialDevice::~SerialDevice() = default;

namespace {

class TerminalDevice final : public SerialDevice {
public:
    bool Open(const std::string &path, int bitsPerSecond, int stopBits) override
    {
        return line_.open(path, bitsPerSecond, stopBits);
    }
    void Close() override { line_.close(); }
    bool IsOpen() const override { return line_.isOpen(); }
    bool SetRate(int bitsPerSecond) override { return platform::setLineRate(line_.fd(), bitsPerSecond); }
    bool SetStopBits(int stopBits) override { return line_.setStopBits(stopBits); }
    void SetDtr(bool on) override { line_.setDtr(on); }
    void SetRts(bool on) override { line_.setRts(on); }
    // Only the receive side: what was written still goes out.
    void PurgeInput() override
    {
        if (line_.isOpen())
            tcflush(line_.fd(), TCIFLUSH);
    }
    std::size_t Waiting() const override { return line_.queuedIn(); }
    std::size_t Read(void *buffer, std::size_t n) override
    {
        const long got = line_.readSome(buffer, n);
        // A negative result becomes 0, because the unsigned return type cannot carry it; the
        // caller cannot tell an error from an absence of bytes.
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    bool Write(const void *data, std::size_t n) override { return line_.writeAll(data, n); }
    int WaitHandle() const override { return line_.fd(); }

private:
    platform::SerialLine line_;
};

}  // namespace

std::unique_ptr<SerialDevice> MakeTerminalDevice() { return std::make_unique<TerminalDevice>(); }

}  // namespace petrel
