// The board monitor's frames in the stand-alone IDE. The whole input as one
// frame: an accepted record is exactly the record its fields make, and it
// lands in internal RAM or the registers. Then the input as the board's
// stream in steps (board_line.h), a poll a step: a poll answers at most one
// frame, with ACK or NAK, and the ring never holds more than it can.

#include "board_line.h"
#include "isa51/hex_record.h"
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

// One session for every input (a new one costs more than the input): what
// the records write there changes nothing in how frames are read.
petrel::CSimulator &reusedSession()
{
    static const auto session = std::make_unique<petrel::CSimulator>();
    return *session;
}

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
    petrel::CSimulator &session = reusedSession();
    petrel::ApplyMonitorRecord(session, *record);
    if (record->type == petrel::MonitorRecord::kMemory)
        for (std::size_t i = 0; i < record->data.size() && record->address + i <= 0xFF; ++i)
            if (session.Cpu().ReadIndirect(static_cast<int>(record->address + i)) != record->data[i])
                std::abort();
}

void checkStream(const std::uint8_t *data, std::size_t size)
{
    static constexpr petrel::Millis kSilences[] = {0, 1, petrel::MonitorPoll::kQuietAfter + 1,
                                                   petrel::MonitorPoll::kStaleAfter + 1};
    fuzz::StepClock clock;
    auto line = std::make_unique<fuzz::BoardLine>();
    fuzz::BoardLine &board = *line;
    petrel::CMonitorPort port(std::move(line));
    if (!port.Open(0))
        std::abort();
    petrel::CSimulator &session = reusedSession();
    petrel::MonitorPoll poll(clock);
    poll.Clear();
    const auto pollOnce = [&] {
        const std::size_t answered = board.written.size();
        poll.Poll(port, session);
        if (board.written.size() > answered + 1 || port.GetBufferedCount() >= petrel::CSerialPort::kRingSize)
            std::abort();
        if (board.written.size() > answered && board.written.back() != char(petrel::kAck) &&
            board.written.back() != char(petrel::kNak))
            std::abort();
        return board.written.size() > answered;
    };
    fuzz::playSteps(data, size, kSilences, clock, board, pollOnce);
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
