// Start, stop and the run commands. Each command runs its first burst; the
// idle scheduler runs the rest, one burst per RunSlice, while IsRunning.
#include "petrel/sim/simulator.h"

namespace petrel {

namespace {

constexpr std::uint8_t kLcall = 0x12;
constexpr std::uint8_t kRet = 0x22;
constexpr std::uint8_t kReti = 0x32;

bool isReturn(std::uint8_t opcode) { return opcode == kRet || opcode == kReti; }
bool isAcall(std::uint8_t opcode) { return (opcode & 0x1F) == 0x11; }

}  // namespace

void CSimulator::SetPC(std::int32_t address)
{
    if (address < 0 || address >= kCodeSize)
        return;
    core_.state().pc = address;
    runTarget_ = address;
}

bool CSimulator::CanStepOut() const { return !isReturn(ReadCode(core_.state().pc)); }

void CSimulator::Start()
{
    if (started_)
        Stop();
    Reset();
    RebuildBreakpointBitmap();
}

void CSimulator::Reset()
{
    core_.ResetCpu();
    started_ = true;
    runTarget_ = core_.state().pc;
    stepOut_ = interruptStep_ = false;
    stopRequested_ = true;
}

void CSimulator::Stop()
{
    Break();
    started_ = false;
    runTarget_ = core_.state().pc;
}

void CSimulator::Break()
{
    stopRequested_ = true;
    stepOut_ = interruptStep_ = false;
}

void CSimulator::EndSingleStep()
{
    core51::CpuState &s = core_.state();
    if (s.interruptTaken) {
        runTarget_ = -1;
        interruptStep_ = true;
        s.callDepth = 1;
    } else {
        runTarget_ = s.pc;
    }
}

// The stop request stays set, so an entered interrupt ends the run at its
// vector in the next slice.
void CSimulator::StepInto()
{
    BeginRun();
    core_.state().interruptTaken = 0;
    stopRequested_ = true;
    core_.StepInstruction();
    EndSingleStep();
}

void CSimulator::StepOver()
{
    BeginRun();
    core51::CpuState &s = core_.state();
    stopRequested_ = false;
    s.cycles = 0;
    const std::uint8_t opcode = ReadCode(s.pc);
    if (opcode == kLcall || isAcall(opcode)) {
        // The return address as the call pushes it: 16 bits.
        runTarget_ = (s.pc + (opcode == kLcall ? 3 : 2)) & 0xFFFF;
        RunBurst(runTarget_);
        return;
    }
    s.interruptTaken = 0;
    core_.ExecuteInstruction();
    EndSingleStep();
}

void CSimulator::StepOut()
{
    BeginRun();
    runTarget_ = -1;
    stepOut_ = true;
    interruptStep_ = false;
    stopRequested_ = false;
    core_.state().callDepth = 0;
    RunBurst(runTarget_);
}

void CSimulator::Continue()
{
    BeginRun();
    stopRequested_ = false;
    runTarget_ = -1;
    RunBurst(runTarget_);
}

void CSimulator::RunToCursor(const std::string &path, std::int32_t line)
{
    const std::int32_t address = FindLineAddress(FindSourceFile(path), line);
    if (address < 0)
        return;
    BeginRun();
    stopRequested_ = false;
    runTarget_ = address;
    RunBurst(runTarget_);
}

void CSimulator::RunSlice()
{
    const core51::CpuState &s = core_.state();
    if (stopRequested_)
        runTarget_ = s.pc;
    if (runTarget_ != s.pc)
        RunBurst(runTarget_);
    if (s.pc == runTarget_)
        stepOut_ = interruptStep_ = false;
}

// The end tests run after every step, in this order; the breakpoint test
// comes after the step, so a run that starts on a breakpoint leaves it.
void CSimulator::RunBurst(std::int32_t target)
{
    core51::CpuState &s = core_.state();
    // A free run (no target, no Step Out or interrupt step, no stop asked)
    // ends at a breakpoint or after the burst: the core's own loop makes
    // the same tests.
    if (target < 0 && !interruptStep_ && !stepOut_ && !stopRequested_) {
        core_.Run(kBurstSteps);
        if (core_.IsBreakpoint(s.pc))
            runTarget_ = s.pc;
        return;
    }
    for (int n = 0; n < kBurstSteps; ++n) {
        core_.ExecuteInstruction();
        if (interruptStep_ && s.callDepth == 0) {
            core_.ExecuteInstruction();  // the instruction the interrupt held back
            interruptStep_ = false;
            runTarget_ = s.pc;
            return;
        }
        if (stepOut_ && s.callDepth == 0 && isReturn(ReadCode(s.pc))) {
            core_.ExecuteInstruction();
            stepOut_ = false;
            runTarget_ = s.pc;
            return;
        }
        if (core_.IsBreakpoint(s.pc)) {
            runTarget_ = s.pc;
            stepOut_ = interruptStep_ = false;
            return;
        }
        if (s.pc == target || stopRequested_)
            return;
    }
}

}  // namespace petrel
