// The board monitor's side of the link while the board runs: one poll per
// idle call takes in what has come, answers one complete record with ACK or
// NAK and writes it into the simulator session, whose views then show the
// board. The views are refreshed once the board has been quiet for a while,
// not after every record.
#pragma once

#include "petrel/link/clock.h"
#include "petrel/link/records.h"
#include "petrel/link/serial_port.h"

namespace petrel {

class CSimulator;

// Type 1 into internal RAM; type 4 sets the program counter (and the run
// target) and IE, ACC, SP, PSW, B, DPL, DPH as the chip would, so PSW
// selects the register bank. A short register report sets what it holds.
void ApplyMonitorRecord(CSimulator &simulator, const MonitorRecord &record);

class MonitorPoll {
public:
    static constexpr Millis kStaleAfter = 1000;  // silence that drops a partial frame
    static constexpr Millis kQuietAfter = 500;   // silence before the views are refreshed
    static constexpr int kFrameLimit = 1024;

    explicit MonitorPoll(const Clock &clock = SteadyClock()) : clock_(clock) {}

    // Forgets the silence and whether anything changed (a reset of the
    // session); the next poll drops what waited in the ring.
    void Clear();
    // One poll; true when the views should show the program counter's
    // source and refresh.
    bool Poll(CSerialPort &port, CSimulator &simulator);
    bool Changed() const { return changed_; }
    // After a poll that left no complete record: the next poll waits for
    // bytes, and, while records have changed the session, for the quiet
    // that refreshes the views. Stale bytes wait for the next bytes: they
    // are dropped then.
    LinkWait Wait() const;

private:
    const Clock &clock_;
    Millis silence_ = 0;
    Millis lastTick_ = 0;
    bool cleared_ = true;
    bool changed_ = false;
};

}  // namespace petrel
