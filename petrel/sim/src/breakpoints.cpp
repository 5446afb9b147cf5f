// Breakpoint records by source file and line, and the core's bitmap built
// from them.
#include "petrel/sim/simulator.h"

#include <algorithm>

namespace petrel {

void CSimulator::ToggleBreakpoint(const std::string &path, std::int32_t line)
{
    const int file = FindSourceFile(path);
    const std::int32_t address = FindLineAddress(file, line);
    if (address < 0)  // an unknown file, or no code on the line
        return;
    const auto bit = static_cast<std::uint16_t>(address);
    if (FindBreakpoint(file, line) >= 0) {
        core_.ClearBreakpointBit(bit);
        RemoveBreakpointRecord(file, line);
    } else if (core_.IsBreakpoint(address)) {
        core_.ClearBreakpointBit(bit);  // a BREAK directive's bit, which has no record
    } else {
        core_.SetBreakpointBit(bit);
        AddBreakpointRecord(file, line, address);
    }
}

void CSimulator::ClearBreakpoints()
{
    breakpoints_.clear();
    core_.ClearBreakpointBitmap();
}

int CSimulator::FindBreakpoint(std::int32_t file, std::int32_t line) const
{
    const auto found = std::find_if(breakpoints_.begin(), breakpoints_.end(),
                                    [&](const BreakpointRecord &b) { return b.file == file && b.line == line; });
    return found == breakpoints_.end() ? -1 : static_cast<int>(found - breakpoints_.begin());
}

void CSimulator::AddBreakpointRecord(std::int32_t file, std::int32_t line, std::int32_t address)
{
    breakpoints_.push_back({file, line, address});
}

void CSimulator::RemoveBreakpointRecord(std::int32_t file, std::int32_t line)
{
    const int index = FindBreakpoint(file, line);
    if (index >= 0)
        breakpoints_.erase(breakpoints_.begin() + index);
}

// The records outlive an assembly; each marks the line of the same file
// index and line number in the program assembled now, when it has code.
void CSimulator::RebuildBreakpointBitmap()
{
    core_.ClearBreakpointBitmap();
    for (const BreakpointRecord &b : breakpoints_) {
        const std::int32_t address = FindLineAddress(b.file, b.line);
        if (address >= 0)
            core_.SetBreakpointBit(static_cast<std::uint16_t>(address));
    }
}

}  // namespace petrel
