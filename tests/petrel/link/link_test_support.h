// A port of the link opened on a pseudo-terminal, and the clock of the
// timing tests.
#pragma once

#include "petrel/link/clock.h"
#include "petrel/link/serial_port.h"
#include "platform/serial_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace petrel::test {

class ManualClock : public Clock {
public:
    Millis Now() const override { return now; }
    void advance(Millis ms) { now += ms; }
    Millis now = 100000;
};

// Port index 2 ("COM3") on the device at path.
constexpr int kPortIndex = 2;
inline bool openOn(CSerialPort &port, const std::string &path)
{
    platform::setSerialPortPath(kPortIndex + 1, path);
    return port.Open(kPortIndex);
}

// Receives until the ring holds n bytes (the pseudo-terminal passes bytes
// on a moment after they were written); false after a second without.
inline bool receiveUntil(CSerialPort &port, int n)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (port.GetBufferedCount() < n) {
        port.Receive();
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace petrel::test
