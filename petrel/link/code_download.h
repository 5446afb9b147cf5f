// The download of the assembled code to the board, one step per idle call
// (the Download Progress dialog shows its texts and drives it).
//
// The board's reset hangs on DTR and its download-mode input on RTS: the
// board is held in reset, RTS is raised, reset released, and after it has
// settled every code address from 0 to the highest is sent as data records
// of up to 64 bytes. A record counts as taken when the board's reply holds
// ":0" at its last colon; a reply ":" x CR counts as a failure; a record
// without an answer within 250 ms is sent again, five times at most. At the
// end the board is held in reset again, RTS dropped, and the download
// closes itself a second later. Ending early (Cancel) releases both lines.
#pragma once

#include "petrel/link/clock.h"
#include "petrel/link/serial_port.h"

#include <cstdint>
#include <string>

namespace petrel {

class CSimulator;

enum class DownloadState {
    Start = 0,
    ResetPulse = 2,
    Settle = 4,
    Sending = 5,
    Finishing = 6,
    Closing = 7,
    Failed = -1
};

class CodeDownload {
public:
    static constexpr Millis kRtsDelay = 100;
    static constexpr Millis kResetPulse = 200;
    static constexpr Millis kSettle = 200;
    static constexpr Millis kAnswerTime = 250;
    static constexpr int kMaxResends = 5;
    static constexpr Millis kRtsDropDelay = 50;
    static constexpr Millis kCloseDelay = 1000;
    static constexpr std::size_t kReplyLimit = 1024;

    // Starts at once: reset on, both receive queues emptied.
    CodeDownload(CMonitorPort &port, const CSimulator &simulator, const Clock &clock = SteadyClock());
    // RTS dropped and reset off, so the board starts from reset.
    ~CodeDownload();
    CodeDownload(const CodeDownload &) = delete;
    CodeDownload &operator=(const CodeDownload &) = delete;

    void Step();
    // What the next step waits for: the board's answer (the line) and the
    // time its state runs out; nothing after "Code transfer failed.".
    LinkWait Wait() const;
    // Cleared when the download has closed itself; Cancel clears it too.
    bool IsActive() const { return active_; }
    void Deactivate() { active_ = false; }

    DownloadState GetState() const { return state_; }
    const std::string &GetProgressText() const { return progress_; }
    const std::string &GetStatusText() const { return status_; }
    int GetRetryCount() const { return retries_; }
    int GetFailCount() const { return fails_; }
    std::int32_t GetAddress() const { return address_; }
    std::int32_t GetEndAddress() const { return end_; }

private:
    Millis Elapsed() const { return clock_.Now() - stateTick_; }
    void Enter(DownloadState state);
    void SendRecord();
    void TakeReply();

    CMonitorPort &port_;
    const CSimulator &simulator_;
    const Clock &clock_;
    DownloadState state_ = DownloadState::Start;
    std::string progress_;
    std::string status_;
    std::string reply_;
    std::size_t countedFailure_ = std::string::npos;  // the colon of the failure counted last
    std::int32_t address_ = 0;
    std::int32_t end_ = 0;
    int recordBytes_ = 0;
    int recordsSent_ = 0;
    int retries_ = 0;
    int fails_ = 0;
    Millis startTick_ = 0;
    Millis stateTick_ = 0;
    bool active_ = true;
};

}  // namespace petrel
