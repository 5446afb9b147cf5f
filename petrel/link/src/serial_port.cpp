/*
 * Runs a serial port with a fixed ring buffer between the device and its readers. Receive adds
 * waiting bytes at head_, FindFrame looks for a delimited frame without consuming it, and
 * ExtractFrame and CopyOut consume from tail_; the ring is empty when the two meet. ExtractFrame
 * relies on the delimiters stored by FindFrame, so that call comes first. Rate and stop bits set
 * while closed are kept for the next Open.
 */
#include "petrel/link/serial_port.h"

#include "platform/serial_line.h"

#include <algorithm>

namespace petrel {

namespace {

// termios knows one and two stop bits; the code of one and a half takes two.
int stopBitsOf(int code) { return code == CSerialPort::kOneStopBit ? 1 : 2; }

}  // namespace

CSerialPort::CSerialPort(std::unique_ptr<SerialDevice> device) : device_(std::move(device)) {}

CSerialPort::~CSerialPort() { Close(); }

bool CSerialPort::Open(int index)
{
    Close();
    // The index counts from 0 and the platform's port numbers from 1. A failed open leaves index_
    // at -1, as Close set it.
    if (index < 0 || !device_->Open(platform::serialPortPath(index + 1), rate_, stopBitsOf(stopBits_)))
        return false;
    index_ = index;
    return true;
}

void CSerialPort::Close()
{
    if (index_ < 0)
        return;
    device_->Close();
    index_ = -1;
}

void CSerialPort::SetBaudRate(int bitsPerSecond)
{
    rate_ = bitsPerSecond;
    if (IsOpen())
        device_->SetRate(rate_);
}

void CSerialPort::SetStopBits(int code)
{
    stopBits_ = code;
    if (IsOpen())
        device_->SetStopBits(stopBitsOf(code));
}

void CSerialPort::SetDtr(bool on)
{
    if (IsOpen())
        device_->SetDtr(on);
}

void CSerialPort::SetRts(bool on)
{
    if (IsOpen())
        device_->SetRts(on);
}

void CSerialPort::PurgeInput()
{
    if (IsOpen())
        device_->PurgeInput();
}

int CSerialPort::Write(const void *data, int n)
{
    if (!IsOpen() || n <= 0)
        return 0;
    // The result is all or nothing: a failed write reports 0, even if some bytes went out.
    return device_->Write(data, static_cast<std::size_t>(n)) ? n : 0;
}

int CSerialPort::Receive()
{
    received_ = 0;
    if (!IsOpen())
        return 0;
    const std::size_t waiting = device_->Waiting();
    if (waiting == 0)
        return 0;
    // A full ring gives up all its unread bytes to make room for the new ones.
    if (GetFreeSpace() == 0)
        ClearBuffer();
    int wanted = static_cast<int>(std::min<std::size_t>(waiting, static_cast<std::size_t>(GetFreeSpace())));
    // Two turns are enough: with a ring of 100, head_ at 90 and 30 bytes wanted, the first reads
    // 10 and the second 20.
    while (wanted > 0) {
        // Up to the ring's end, then from its start.
        const int piece = std::min(wanted, kRingSize - head_);
        const int got = static_cast<int>(device_->Read(ring_ + head_, static_cast<std::size_t>(piece)));
        head_ = (head_ + got) % kRingSize;
        received_ += got;
        wanted -= got;
        if (got < piece)
            break;
    }
    return received_;
}

bool CSerialPort::InRing(int position) const
{
    // The distance from tail_ is taken around the ring: with a size of 100, tail_ at 90 and
    // position 5 it is 15, so at least 16 bytes must be buffered.
    return position >= 0 && position < kRingSize && (position - tail_ + kRingSize) % kRingSize < GetBufferedCount();
}

std::optional<FramePosition> CSerialPort::FindFrame(std::uint8_t start, std::uint8_t end)
{
    startDelimiter_ = start;
    endDelimiter_ = end;
    std::optional<int> mark;
    for (int i = tail_; i != head_; i = (i + 1) % kRingSize) {
        // A newer start byte replaces the mark, so a frame cut off by the next one is passed over.
        // An end byte before any start is ignored.
        if (ring_[i] == start)
            mark = i;
        else if (mark && ring_[i] == end)
            return FramePosition{*mark, i};
    }
    return std::nullopt;
}

int CSerialPort::ExtractFrame(char *buffer, int startPosition, int limit)
{
    if (limit <= 0 || !InRing(startPosition) || ring_[startPosition] != startDelimiter_)
        return 0;
    // Moving tail_ here also discards everything that was buffered before the frame.
    tail_ = startPosition;
    int copied = 0;
    // A frame longer than the limit is cut, and its remainder stays in the ring.
    while (copied < limit && tail_ != head_) {
        const std::uint8_t byte = ring_[tail_];
        buffer[copied++] = static_cast<char>(byte);
        tail_ = (tail_ + 1) % kRingSize;
        if (byte == endDelimiter_)
            break;
    }
    return copied;
}

int CSerialPort::CopyOut(char *buffer, int n)
{
    int copied = 0;
    while (copied < n && tail_ != head_) {
        buffer[copied++] = static_cast<char>(ring_[tail_]);
        tail_ = (tail_ + 1) % kRingSize;
    }
    return copied;
}

}  // namespace petrel
