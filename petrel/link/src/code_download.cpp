/*
 * Sends the simulator's code memory to a board as hex records, advancing a little with each Step.
 * Construction asserts reset; timed states then raise RTS, release reset, let the board settle,
 * exchange records, assert reset again and drop RTS. The next record goes out only after the
 * current one was acknowledged, and an unanswered one is repeated. Wait tells the caller when the
 * next Step can do something, so its delays must match those in Step. Destruction drops RTS and
 * releases reset, however far the transfer got.
 */
#include "petrel/link/code_download.h"

#include "petrel/link/records.h"
#include "petrel/sim/simulator.h"

#include <algorithm>
#include <array>

namespace petrel {

namespace {

std::string withNumber(const char *text, long long n) { return text + std::to_string(n); }

}  // namespace

CodeDownload::CodeDownload(CMonitorPort &port, const CSimulator &simulator, const Clock &clock)
    : port_(port), simulator_(simulator), clock_(clock)
{
    port_.AssertReset();
    port_.ClearBuffer();
    port_.PurgeInput();
    // Both ticks start together, but stateTick_ restarts with each state and each record sent,
    // while startTick_ stays for the total time reported at the end.
    startTick_ = stateTick_ = clock_.Now();
}

CodeDownload::~CodeDownload()
{
    port_.SetRts(false);
    port_.ReleaseReset();
}

void CodeDownload::Enter(DownloadState state)
{
    state_ = state;
    stateTick_ = clock_.Now();
}

void CodeDownload::Step()
{
    switch (state_) {
    case DownloadState::Start:
        if (Elapsed() > kRtsDelay) {
            port_.SetRts(true);
            Enter(DownloadState::ResetPulse);
        }
        break;
    case DownloadState::ResetPulse:
        if (Elapsed() > kResetPulse) {
            port_.ReleaseReset();
            Enter(DownloadState::Settle);
        }
        break;
    case DownloadState::Settle:
        if (Elapsed() > kSettle) {
            Enter(DownloadState::Sending);
            address_ = 0;
            // end_ is exclusive: a highest address of 511 gives 512. If it comes out as 0, no
            // record is sent and the next Step goes on to Finishing.
            end_ = simulator_.GetHighestCodeAddress() + 1;
            if (address_ < end_)
                SendRecord();
        }
        break;
    case DownloadState::Sending:
        // The last acknowledgement only moves address_ to the end; the step after it lands here,
        // which is why Wait asks for no delay in that case.
        if (address_ >= end_) {
            port_.AssertReset();
            Enter(DownloadState::Finishing);
            break;
        }
        TakeReply();
        if (!reply_.empty()) {
            // A reply may arrive in pieces over several steps, so the last colon in all the text
            // gathered since the send is examined, and a colon without its digit yet waits for
            // more.
            const std::size_t colon = reply_.rfind(':');
            if (colon != std::string::npos && colon + 1 < reply_.size() && reply_[colon + 1] == '0') {
                address_ += recordBytes_;
                retries_ = 0;
                if (address_ < end_)
                    SendRecord();
                break;
            }
            // A failure reply is counted once, however long it stays.
            if (colon != std::string::npos && colon + 2 < reply_.size() && reply_[colon + 2] == '\r' &&
                colon != countedFailure_) {
                // reply_ keeps its text until the next send, so later steps find the same colon at
                // the same position and skip it.
                countedFailure_ = colon;
                // A failure reply does not cause a resend by itself; the record is repeated when
                // kAnswerTime runs out.
                ++fails_;
                status_ = "Fail Count: " + std::to_string(fails_) + ", " + reply_.substr(colon);
            }
        }
        if (Elapsed() > kAnswerTime) {
            // retries_ counts resends of the current record only, since an acknowledgement sets it
            // back to 0.
            if (retries_ >= kMaxResends) {
                status_ = "Code transfer failed.";
                state_ = DownloadState::Failed;
            } else {
                ++retries_;
                status_ = withNumber("Retry Count: ", retries_);
                SendRecord();
            }
        }
        break;
    case DownloadState::Finishing:
        if (Elapsed() > kRtsDropDelay) {
            port_.SetRts(false);
            progress_ = withNumber("Sending bytes at address: ", end_);
            status_ = withNumber("Download time ", clock_.Now() - startTick_) + " mS";
            Enter(DownloadState::Closing);
        }
        break;
    case DownloadState::Closing:
        if (Elapsed() > kCloseDelay)
            active_ = false;
        break;
    case DownloadState::Failed: break;
    }
}

LinkWait CodeDownload::Wait() const
{
    // Step tests for strictly more than the delay, so the wait aims one millisecond past it: a
    // delay of 100 with 40 elapsed gives 61. An overdue delay gives 0 rather than a negative time.
    const auto after = [this](Millis delay) { return std::max<Millis>(0, delay + 1 - Elapsed()); };
    switch (state_) {
    case DownloadState::Start: return {.after = after(kRtsDelay)};
    case DownloadState::ResetPulse: return {.after = after(kResetPulse)};
    case DownloadState::Settle: return {.after = after(kSettle)};
    case DownloadState::Sending:
        if (address_ >= end_)
            return {.after = 0};
        return {.line = true, .after = after(kAnswerTime)};
    case DownloadState::Finishing: return {.after = after(kRtsDropDelay)};
    case DownloadState::Closing: return {.after = after(kCloseDelay)};
    case DownloadState::Failed: break;
    }
    return {};
}

void CodeDownload::TakeReply()
{
    // Appends at most what still fits. Once reply_ holds kReplyLimit bytes, room is 0 and the text
    // grows no further until SendRecord empties it.
    port_.Receive();
    std::array<char, kReplyLimit> piece;
    const int room = static_cast<int>(kReplyLimit - reply_.size());
    const int got = port_.CopyOut(piece.data(), room);
    reply_.append(piece.data(), static_cast<std::size_t>(got));
}

void CodeDownload::SendRecord()
{
    // Old input goes from both the buffer and the device before the write, so a late answer to an
    // earlier send is not taken for the answer to this one.
    port_.ClearBuffer();
    port_.PurgeInput();
    // The last record may be shorter. Step advances by this stored size, so a resend from the same
    // address covers the same bytes.
    recordBytes_ = std::min(kMaxRecordBytes, end_ - address_);
    std::array<std::uint8_t, kMaxRecordBytes> bytes;
    for (int i = 0; i < recordBytes_; ++i)
        bytes[static_cast<std::size_t>(i)] = simulator_.ReadCode(address_ + i);
    const std::string record = BuildDataRecord(static_cast<std::uint16_t>(address_),
                                               std::span(bytes.data(), static_cast<std::size_t>(recordBytes_)));
    port_.Write(record.data(), static_cast<int>(record.size()));
    // Progress changes on the first record and every fourth after it; resends count as records
    // here.
    if (recordsSent_++ % 4 == 0)
        progress_ = withNumber("Sending bytes at address: ", address_);
    reply_.clear();
    countedFailure_ = std::string::npos;
    // Restarts the answer time without a change of state.
    stateTick_ = clock_.Now();
}

}  // namespace petrel
