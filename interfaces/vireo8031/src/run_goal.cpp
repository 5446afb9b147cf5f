#include "run_goal.h"

#include "isa51/isa51.h"

namespace vireo {

namespace {

bool isCall(std::uint8_t opcode)
{
    const isa51::Mnemonic m = isa51::entry(opcode).mnemonic;
    return m == isa51::Mnemonic::ACALL || m == isa51::Mnemonic::LCALL;
}

bool isReturn(std::uint8_t opcode)
{
    const isa51::Mnemonic m = isa51::entry(opcode).mnemonic;
    return m == isa51::Mnemonic::RET || m == isa51::Mnemonic::RETI;
}

std::uint16_t programCounter(const core51::Core &core) { return static_cast<std::uint16_t>(core.state().pc); }

std::uint8_t stackPointer(const core51::Core &core) { return core.state().direct[core51::SP]; }

}  // namespace

bool RunGoal::reachedAfter(const StepStart &start, bool interrupt, const core51::Core &core)
{
    const bool firstStep = !started_;
    started_ = true;
    switch (kind_) {
    case RunKind::Report:
    case RunKind::StepInto: return true;
    case RunKind::StepOver: return stepOver(start, interrupt, core);
    case RunKind::StepOut:
        if (firstStep)
            outerSp_ = start.sp;
        return stepOut(start, interrupt, core);
    case RunKind::ToBreakpoint: return core.IsBreakpoint(core.state().pc);
    case RunKind::SkipBreakpoints: return false;
    case RunKind::ToAddress: return core.state().pc == address_ || core.IsBreakpoint(core.state().pc);
    }
    return true;
}

// The return is recognised by the address and the stack pointer together,
// so a recursive call that comes back to the same address deeper down does
// not end it.
bool RunGoal::stepOver(const StepStart &start, bool interrupt, const core51::Core &core)
{
    if (awaitingReturn_) {
        if (programCounter(core) == returnPc_ && stackPointer(core) == returnSp_) {
            awaitingReturn_ = false;
            return doneOnReturn_;
        }
        return core.IsBreakpoint(core.state().pc);
    }
    if (interrupt) {
        // Run the interrupt routine, then step the instruction it delayed.
        awaitingReturn_ = true;
        doneOnReturn_ = false;
        returnPc_ = start.pc;
        returnSp_ = start.sp;
        return core.IsBreakpoint(core.state().pc);
    }
    if (isCall(start.opcode)) {
        awaitingReturn_ = true;
        doneOnReturn_ = true;
        returnPc_ = static_cast<std::uint16_t>(start.pc + isa51::entry(start.opcode).length);
        returnSp_ = start.sp;
        return core.IsBreakpoint(core.state().pc);
    }
    return true;
}

// The routine's own return is a RET or RETI taken with no call of its own
// still open that leaves the stack below where the step began; a RET that
// jumps through pushed addresses leaves it where it was and is passed.
bool RunGoal::stepOut(const StepStart &start, bool interrupt, const core51::Core &core)
{
    if (interrupt || isCall(start.opcode)) {
        ++depth_;
    } else if (isReturn(start.opcode)) {
        if (depth_ > 0)
            --depth_;
        else if (stackPointer(core) < outerSp_)
            return true;
    }
    return core.IsBreakpoint(core.state().pc);
}

}  // namespace vireo
