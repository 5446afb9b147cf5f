#pragma once
// When a run or step command has arrived: checked after every step of the
// chip, so one loop serves them all.

#include "core51/core51.h"

#include <cstdint>

namespace vireo {

enum class RunKind {
    Report,  // no step: only the stop report
    StepInto,
    StepOver,
    StepOut,
    ToBreakpoint,
    SkipBreakpoints,  // ends only by Stop
    ToAddress,
};

// What a step started from.
struct StepStart {
    std::uint16_t pc = 0;
    std::uint8_t opcode = 0;
    std::uint8_t sp = 0;
};

class RunGoal {
public:
    RunGoal(RunKind kind, std::uint16_t address) : kind_(kind), address_(address) {}

    // The command needs no step at all: a report. Every run takes a step
    // first, so a run to the address the program counter is at stops when
    // the program comes back to it, as a breakpoint run on the board does.
    bool reachedBeforeStepping() const { return kind_ == RunKind::Report; }
    // The run ends only where a step leaves the program counter on a
    // breakpoint: nothing of the step itself is looked at.
    bool endsOnlyAtBreakpoints() const { return kind_ == RunKind::ToBreakpoint; }
    // After a step that began at start (interrupt: the step entered an
    // interrupt instead of executing): true when the run ends here.
    bool reachedAfter(const StepStart &start, bool interrupt, const core51::Core &core);

private:
    bool stepOver(const StepStart &start, bool interrupt, const core51::Core &core);
    bool stepOut(const StepStart &start, bool interrupt, const core51::Core &core);

    RunKind kind_;
    std::uint16_t address_;
    bool started_ = false;
    // Step over: waiting for the return to (returnPc_, returnSp_); then done,
    // or (after an interrupt) the instruction there is stepped over afresh.
    bool awaitingReturn_ = false;
    bool doneOnReturn_ = false;
    std::uint16_t returnPc_ = 0;
    std::uint8_t returnSp_ = 0;
    // Step out: the stack pointer at the start, and calls entered since.
    int outerSp_ = 0;
    int depth_ = 0;
};

}  // namespace vireo
