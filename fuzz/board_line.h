#pragma once
// The board's end of the stand-alone IDE's serial line, in memory, for the
// targets that play a board: what a step sends waits until the port takes
// it in, what the port writes is kept; and the clock the steps move.

#include "petrel/link/clock.h"
#include "petrel/link/serial_device.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace fuzz {

class BoardLine : public petrel::SerialDevice {
public:
    bool Open(const std::string &, int, int) override { return open_ = true; }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    bool SetRate(int) override { return true; }
    bool SetStopBits(int) override { return true; }
    void SetDtr(bool) override {}
    void SetRts(bool) override {}
    void PurgeInput() override { incoming.clear(); }
    std::size_t Waiting() const override { return incoming.size(); }
    std::size_t Read(void *buffer, std::size_t n) override
    {
        n = std::min(n, incoming.size());
        incoming.copy(static_cast<char *>(buffer), n);
        incoming.erase(0, n);
        return n;
    }
    bool Write(const void *data, std::size_t n) override
    {
        written.append(static_cast<const char *>(data), n);
        return true;
    }

    std::string incoming;
    std::string written;

private:
    bool open_ = false;
};

class StepClock : public petrel::Clock {
public:
    petrel::Millis Now() const override { return now; }
    petrel::Millis now = 100000;
};

// The board's stream as steps: each step's first byte moves the clock by
// silences[byte >> 6] and sends up to (byte & 3FH) of the bytes after it;
// then act() runs once.
template <typename Act>
void playSteps(const std::uint8_t *data, std::size_t size, const petrel::Millis (&silences)[4], StepClock &clock,
               BoardLine &board, Act act)
{
    for (std::size_t at = 0; at < size;) {
        const std::uint8_t step = data[at++];
        clock.now += silences[step >> 6];
        const std::size_t count = std::min<std::size_t>(step & 0x3F, size - at);
        board.incoming.append(reinterpret_cast<const char *>(data + at), count);
        at += count;
        act();
    }
}

}  // namespace fuzz
