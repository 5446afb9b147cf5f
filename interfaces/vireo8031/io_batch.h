#pragma once
// The payload of the simulated chip's I/O notice: the bytes the program
// sent on its serial port and the last value it wrote to each of P0-P3,
// since the window last took them.
//
// A program that writes a port in a tight loop or sends bytes without end
// must not flood the window: the chip posts one notice and keeps adding to
// its batch until the window takes it; only a write after that posts the
// next one. So at most one notice waits, port writes reach the window as
// the latest value per port, and the bytes come in one piece. The batch
// holds a bounded number of bytes, so a window that does not take its
// notices cannot make the chip's memory grow either.

#include "platform/messages.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string>

namespace vireo8031 {

class IoBatch : public platform::MessagePayload {
public:
    // Bytes that wait at most; past it the oldest go.
    static constexpr std::size_t MaxSerialBytes = 64 * 1024;

    struct Content {
        std::string serial;                        // in the order sent
        std::array<int, 4> ports{-1, -1, -1, -1};  // P0-P3, -1: not written
        std::size_t droppedBytes = 0;              // the oldest, past the bound
    };

    // The chip adds; false once the window has taken the batch, and then a
    // new batch is to be posted.
    bool AddSerial(std::uint8_t byte)
    {
        std::lock_guard lock(mutex_);
        if (taken_)
            return false;
        if (content_.serial.size() >= MaxSerialBytes) {
            const std::size_t half = MaxSerialBytes / 2;
            content_.serial.erase(0, half);
            content_.droppedBytes += half;
        }
        content_.serial.push_back(static_cast<char>(byte));
        return true;
    }
    bool SetPort(int port, std::uint8_t value)
    {
        std::lock_guard lock(mutex_);
        if (taken_ || port < 0 || port >= 4)
            return false;
        content_.ports[static_cast<std::size_t>(port)] = value;
        return true;
    }

    // The window takes what waits, once; the batch is closed afterwards.
    Content Take()
    {
        std::lock_guard lock(mutex_);
        taken_ = true;
        Content taken = std::move(content_);
        content_ = Content{};
        return taken;
    }

private:
    std::mutex mutex_;
    bool taken_ = false;
    Content content_;
};

}  // namespace vireo8031
