/*
 * Takes hex records from the board monitor, applies them to the simulator and answers each with
 * kAck or kNak. Poll handles at most one frame per call and adds up how long the line has been
 * silent. Once a record was applied and the line has gone quiet, it returns true a single time.
 * Wait works out from the same silence when that moment comes.
 */
#include "petrel/link/monitor_poll.h"

#include "petrel/sim/simulator.h"

#include <algorithm>
#include <array>

namespace petrel {

void ApplyMonitorRecord(CSimulator &simulator, const MonitorRecord &record)
{
    core51::Core &cpu = simulator.Cpu();
    const std::vector<std::uint8_t> &d = record.data;
    if (record.type == MonitorRecord::kMemory) {
        for (std::size_t i = 0; i < d.size(); ++i)
            cpu.WriteIndirect(record.address + static_cast<int>(i), d[i]);
        return;
    }
    // The program counter comes low byte first: 34 12 in hex sets 1234. With fewer than two bytes
    // it stays as it was.
    if (d.size() >= 2)
        simulator.SetPC(d[1] * 256 + d[0]);
    constexpr int kRegisters[] = {core51::IE, core51::ACC, core51::SP, core51::PSW,
                                  core51::B,  core51::DPL, core51::DPH};
    // The third data byte goes to IE and the rest follow in table order. A short record leaves the
    // remaining registers alone, and surplus bytes are ignored.
    for (std::size_t i = 2; i < d.size() && i - 2 < std::size(kRegisters); ++i)
        cpu.WriteDirect(kRegisters[i - 2], d[i]);
}

void MonitorPoll::Clear()
{
    silence_ = 0;
    cleared_ = true;
    changed_ = false;
}

bool MonitorPoll::Poll(CSerialPort &port, CSimulator &simulator)
{
    const Millis now = clock_.Now();
    // After a clear the time since the last poll is unknown: as long a
    // silence as can be, so stale bytes go.
    silence_ = cleared_ ? kStaleAfter + 1 : silence_ + (now - lastTick_);
    lastTick_ = now;
    cleared_ = false;
    if (silence_ > kStaleAfter)
        port.ClearBuffer();
    if (port.Receive() > 0)
        silence_ = 0;
    // Bytes still in the buffer hold back the quiet result, even after the silence is long enough.
    if (silence_ <= kQuietAfter || !port.IsBufferEmpty()) {
        if (const std::optional<FramePosition> frame = port.FindFrame(':', '\n')) {
            std::array<char, kFrameLimit> buffer;
            const int n = port.ExtractFrame(buffer.data(), frame->start, kFrameLimit);
            const std::optional<MonitorRecord> record =
                ParseMonitorRecord(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
            if (record) {
                ApplyMonitorRecord(simulator, *record);
                changed_ = true;
            }
            const std::uint8_t reply = record ? kAck : kNak;
            port.Write(&reply, 1);
        }
        return false;
    }
    if (!changed_)
        return false;
    changed_ = false;
    return true;
}

LinkWait MonitorPoll::Wait() const
{
    LinkWait wait{.line = true};
    // Only an applied record needs a timed wake-up; otherwise new input alone ends the wait.
    if (changed_)
        wait.after = std::max<Millis>(0, kQuietAfter + 1 - (silence_ + clock_.Now() - lastTick_));
    return wait;
}

}  // namespace petrel
