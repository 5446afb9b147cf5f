// The board monitor's frames in the stand-alone IDE. The whole input as one
// frame: an accepted record is exactly the record its fields make, and it
// lands in internal RAM or the registers. Then the input as a board's
// stream: each step's first byte takes the clock on by one of four
// silences and tells how many of the next bytes arrive before one poll; a
// poll answers at most one frame, with ACK or NAK, and the ring never
// holds more than it can.

#include "isa51/hex_record.h"
#include "petrel/link/clock.h"
#include "petrel/link/monitor_poll.h"
#include "petrel/link/records.h"
#include "petrel/link/serial_port.h"
#include "petrel/sim/simulator.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

// The board's end of the line, in memory: what the steps send waits here
// until the port takes it in; what the port writes is kept.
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

std::string upper(std::string_view text)
{
    std::string folded(text);
    for (char &c : folded)
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 32);
    return folded;
}

void checkOneFrame(std::string_view frame)
{
    const std::optional<petrel::MonitorRecord> record = petrel::ParseMonitorRecord(frame);
    if (!record)
        return;
    while (!frame.empty() && (frame.back() == '\n' || frame.back() == '\r'))
        frame.remove_suffix(1);
    if (isa51::hexRecord(record->address, static_cast<std::uint8_t>(record->type), record->data) != upper(frame))
        std::abort();
    const auto session = std::make_unique<petrel::CSimulator>();
    petrel::ApplyMonitorRecord(*session, *record);
    if (record->type == petrel::MonitorRecord::kMemory)
        for (std::size_t i = 0; i < record->data.size() && record->address + i <= 0xFF; ++i)
            if (session->Cpu().ReadIndirect(static_cast<int>(record->address + i)) != record->data[i])
                std::abort();
}

void checkStream(const std::uint8_t *data, std::size_t size)
{
    static constexpr petrel::Millis kSilences[] = {0, 1, petrel::MonitorPoll::kQuietAfter + 1,
                                                   petrel::MonitorPoll::kStaleAfter + 1};
    StepClock clock;
    auto line = std::make_unique<BoardLine>();
    BoardLine &board = *line;
    petrel::CMonitorPort port(std::move(line));
    if (!port.Open(0))
        std::abort();
    const auto session = std::make_unique<petrel::CSimulator>();
    petrel::MonitorPoll poll(clock);
    poll.Clear();
    const auto pollOnce = [&] {
        const std::size_t answered = board.written.size();
        poll.Poll(port, *session);
        if (board.written.size() > answered + 1 || port.GetBufferedCount() >= petrel::CSerialPort::kRingSize)
            std::abort();
        if (board.written.size() > answered && board.written.back() != char(petrel::kAck) &&
            board.written.back() != char(petrel::kNak))
            std::abort();
        return board.written.size() > answered;
    };
    for (std::size_t at = 0; at < size;) {
        const std::uint8_t step = data[at++];
        clock.now += kSilences[step >> 6];
        const std::size_t count = std::min<std::size_t>(step & 0x3F, size - at);
        board.incoming.append(reinterpret_cast<const char *>(data + at), count);
        at += count;
        pollOnce();
    }
    // The board falls silent: what is left is answered, one frame a poll.
    for (int polls = 0; polls < petrel::CSerialPort::kRingSize && pollOnce(); ++polls)
        ;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    checkOneFrame({reinterpret_cast<const char *>(data), size});
    checkStream(data, size);
    return 0;
}
