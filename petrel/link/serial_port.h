// The stand-alone IDE's serial port: a device opened by port index, and a
// 4096-byte receive ring that holds what has come in until a frame is
// taken out of it. Everything runs on the UI thread; only bytes already
// waiting are taken in, and writes are small and blocking.
//
//   CSerialPort port;
//   if (port.Open(0)) {                       // "COM1": serialPortPath(1)
//       port.Receive();
//       if (auto frame = port.FindFrame(':', '\n'))
//           n = port.ExtractFrame(buffer, frame->start, sizeof buffer);
//   }
#pragma once

#include "petrel/link/serial_device.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace petrel {

struct FramePosition {
    int start;  // ring index of the start delimiter
    int end;    // ring index of the end delimiter
};

class CSerialPort {
public:
    static constexpr int kRingSize = 4096;  // holds at most kRingSize - 1 bytes
    static constexpr int kDefaultRate = 9600;
    // Stop-bit codes of the line settings.
    static constexpr int kOneStopBit = 0;
    static constexpr int kTwoStopBits = 2;

    explicit CSerialPort(std::unique_ptr<SerialDevice> device = MakeTerminalDevice());
    virtual ~CSerialPort();
    CSerialPort(const CSerialPort &) = delete;
    CSerialPort &operator=(const CSerialPort &) = delete;

    // Closes an open port first, then opens port index + 1 (its device
    // path from platform::serialPortPath) with the stored rate and stop
    // bits, DTR and RTS under the program's control. False when the device
    // cannot be opened; the port stays closed.
    bool Open(int index);
    void Close();
    bool IsOpen() const { return index_ >= 0; }
    int GetPortIndex() const { return index_; }

    void SetBaudRate(int bitsPerSecond);
    int GetBaudRate() const { return rate_; }
    // kOneStopBit or kTwoStopBits (the code of one and a half takes two).
    void SetStopBits(int code);
    int GetStopBits() const { return stopBits_; }

    void SetDtr(bool on);
    void SetRts(bool on);
    // Drops what waits in the driver's receive queue (not the ring).
    void PurgeInput();
    // The bytes written: n, or 0 when the line failed or is closed.
    int Write(const void *data, int n);
    // For waiting on arriving bytes (poll, a socket notifier); -1 when closed.
    int WaitHandle() const { return IsOpen() ? device_->WaitHandle() : -1; }

    // Moves what waits in the driver into the ring (a full ring is emptied
    // first); the bytes moved.
    int Receive();
    int GetReceivedCount() const { return received_; }
    void ClearBuffer() { head_ = tail_ = 0; }
    int GetBufferedCount() const { return (head_ - tail_ + kRingSize) % kRingSize; }
    int GetFreeSpace() const { return kRingSize - 1 - GetBufferedCount(); }
    bool IsBufferEmpty() const { return head_ == tail_; }

    // From the tail towards the head: the last start byte before the first
    // end byte that follows a start. Nothing until both are there. The
    // delimiters stay for ExtractFrame.
    std::optional<FramePosition> FindFrame(std::uint8_t start, std::uint8_t end);
    // Copies from the start position through the end delimiter (at most
    // limit bytes, not past the buffered bytes) and moves the tail behind
    // what was copied; 0 when the start position does not hold the start
    // delimiter.
    int ExtractFrame(char *buffer, int startPosition, int limit);
    // Up to n buffered bytes from the tail; the count.
    int CopyOut(char *buffer, int n);

private:
    bool InRing(int position) const;

    std::unique_ptr<SerialDevice> device_;
    int index_ = -1;
    int rate_ = kDefaultRate;
    int stopBits_ = kTwoStopBits;
    std::uint8_t startDelimiter_ = 0;
    std::uint8_t endDelimiter_ = 0;
    std::uint8_t ring_[kRingSize] = {};
    int head_ = 0;  // next write
    int tail_ = 0;  // next read
    int received_ = 0;
};

// The port of the board monitor: the board's reset input hangs on DTR.
class CMonitorPort : public CSerialPort {
public:
    using CSerialPort::CSerialPort;
    // Reset on clears DTR; reset off sets it.
    void AssertReset() { SetDtr(false); }
    void ReleaseReset() { SetDtr(true); }
};

}  // namespace petrel
