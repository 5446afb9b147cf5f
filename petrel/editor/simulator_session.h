/*
 * Lets the source views query and steer the simulator through the DebugSession interface. It holds
 * no state of its own: each call goes straight to the simulator, so an answer is only as lasting
 * as the simulator's current state.
 */
#pragma once
// The program's simulator session as the source views see it.

#include "petrel/editor/debug_session.h"
#include "petrel/sim/simulator.h"

namespace petrel {

class SimulatorSession final : public DebugSession {
public:
    explicit SimulatorSession(CSimulator &simulator) : simulator_(simulator) {}

    bool started() const override { return simulator_.IsStarted(); }
    bool running() const override { return simulator_.IsRunning(); }
    // While this is false, the view's margin shows neither breakpoints nor the program counter.
    bool knowsSourceFiles() const override { return !simulator_.GetSourceFiles().empty(); }
    bool hasBreakpoint(const std::string &path, int line) const override;
    bool hasBreakpoints() const override { return !simulator_.GetBreakpoints().empty(); }
    std::string pcSourcePath() const override { return simulator_.GetPCFileName(); }
    int pcLine() const override { return simulator_.GetPCLine(); }

    void stop() override { simulator_.Stop(); }
    void toggleBreakpoint(const std::string &path, int line) override { simulator_.ToggleBreakpoint(path, line); }
    void clearBreakpoints() override { simulator_.ClearBreakpoints(); }
    void runToCursor(const std::string &path, int line) override { simulator_.RunToCursor(path, line); }

private:
    // Borrowed, not owned: the simulator must outlive this session.
    CSimulator &simulator_;
};

}  // namespace petrel
