/*
 * Runs a simulated 8051 on a worker thread while other threads load it, inspect it and command it.
 * One mutex guards the chip and the single command slot; a new command drops the current run by
 * raising the epoch, fills the slot and wakes the worker. The worker executes in slices, letting
 * waiting callers in between them, until the RunGoal is reached, a stop is asked for or the run is
 * dropped. Reached and stopped runs post the program counter to the registered window. Serial
 * bytes and port writes come back from the core as callbacks and travel to the window in a shared
 * batch.
 */
#include "simulator.h"

#include "platform/files.h"

namespace vireo {

namespace {

constexpr unsigned kBatchNotice = 0;
// No Intel-hex file of 64 KB comes near this; larger is not one.
constexpr std::size_t kMaxHexFileSize = 16 * 1024 * 1024;
// Typed characters the program has not taken yet.
constexpr std::size_t kMaxReceived = 0x10000;
// Machine cycles a character takes on the line (9600 baud at 11.0592 MHz):
// typed characters reach the receiver no faster than that.
constexpr std::uint32_t kCharacterCycles = 960;

// Indexed by port number, the same index that PortWritten takes.
constexpr std::array<std::uint8_t, 4> kPortSfrs = {core51::P0, core51::P1, core51::P2, core51::P3};

}  // namespace

// The core keeps pointers into code_ and xram_, so neither vector may be resized later. The worker
// starts as soon as worker_ is built, and members are built in the order the class declares them,
// so whatever the loop uses must be declared before it.
Simulator::Simulator(Options options)
    : options_(options),
      code_(core51::kMemorySize, 0),
      xram_(core51::kMemorySize, 0),
      core_(core51::Memory{code_.data(), xram_.data(), nullptr}, *this),
      worker_([this] { workerLoop(); })
{
}

Simulator::~Simulator()
{
    {
        auto lock = lockForCaller();
        // Set under the mutex, so the worker cannot miss it between testing its wait condition and
        // going to sleep; discardRun then wakes it.
        quit_ = true;
        discardRun();
    }
    // Joined after the lock is released, because the worker needs the mutex to see quit_.
    worker_.join();
}

// The count is raised before blocking and lowered once the mutex is held, so the worker can tell
// between slices that someone still waits.
std::unique_lock<std::mutex> Simulator::lockForCaller()
{
    callersWaiting_.fetch_add(1, std::memory_order_acq_rel);
    std::unique_lock lock(mutex_);
    callersWaiting_.fetch_sub(1, std::memory_order_acq_rel);
    return lock;
}

void Simulator::registerNotify(platform::WindowHandle window, unsigned stoppedMessage, unsigned ioMessage)
{
    auto lock = lockForCaller();
    window_ = window;
    stoppedMessage_ = stoppedMessage;
    ioMessage_ = ioMessage;
    // The new window has seen nothing.
    ioBatch_.reset();
    // No byte equals -1, so the next write to each port is posted even if its value is unchanged.
    portsPosted_.fill(-1);
}

void Simulator::init()
{
    auto lock = lockForCaller();
    // Only switches the chip on: memory, registers and breakpoints stay as they are. While it is
    // off, commands and typed characters are ignored.
    on_ = true;
}

void Simulator::uninit()
{
    auto lock = lockForCaller();
    discardRunAndInput();
    on_ = false;
}

HexError Simulator::loadHexFile(const std::string &path)
{
    const platform::FileRead file = platform::readWholeFile(path, kMaxHexFileSize);
    if (!file.ok())
        return HexError::Unreadable;
    HexImage image = parseIntelHex(file.bytes);
    if (image.error != HexError::None)
        return image.error;
    // Taken only after reading and parsing, so a slow file does not hold up a run and a bad one
    // leaves code memory unchanged.
    auto lock = lockForCaller();
    std::copy(image.bytes.begin(), image.bytes.end(), code_.begin());
    return HexError::None;
}

void Simulator::setProgramCounter(std::uint16_t address, bool report)
{
    auto lock = lockForCaller();
    core_.state().pc = address;
    if (report)
        issue(Command{RunKind::Report, 0});
}

void Simulator::command(RunKind kind, std::uint16_t address)
{
    auto lock = lockForCaller();
    issue(Command{kind, address});
}

// The caller holds the mutex. discardRun has to come before the slot is filled, since it empties
// the slot.
void Simulator::issue(Command command)
{
    if (!on_)
        return;
    discardRun();
    // The window waits for one report per command: one the previous
    // command left unhandled would answer this one while it still runs.
    platform::discardPostedMessages(window_, stoppedMessage_);
    command_ = command;
    wake_.notify_all();
}

void Simulator::stop()
{
    auto lock = lockForCaller();
    // With nothing running or pending there is nothing to end, and no report follows.
    if (running_ || command_)
        stopRequested_ = true;
}

void Simulator::reset()
{
    auto lock = lockForCaller();
    discardRunAndInput();
    // The ports are compared around the reset so the window learns of those it changed: a port at
    // 00 goes to FF and is posted, one already at FF is not.
    const auto before = ports();
    core_.ResetCpu();
    postChangedPorts(before);
}

void Simulator::discardRunAndInput()
{
    discardRun();
    platform::discardPostedMessages(window_, stoppedMessage_);
    received_.clear();
    lastReceived_.reset();
}

// The caller holds the mutex. The worker compares epochs at the end of its slice and leaves a
// dropped run without a report. A counter rather than a flag lets the old run end even when a new
// command already waits.
void Simulator::discardRun()
{
    ++epoch_;
    command_.reset();
    stopRequested_ = false;
    wake_.notify_all();
}

void Simulator::addBreakpoint(std::uint16_t address)
{
    auto lock = lockForCaller();
    core_.SetBreakpointBit(address);
}

void Simulator::clearBreakpoint(std::uint16_t address)
{
    auto lock = lockForCaller();
    core_.ClearBreakpointBit(address);
}

void Simulator::clearAllBreakpoints()
{
    auto lock = lockForCaller();
    core_.ClearBreakpointBitmap();
}

bool Simulator::toggleBreakpoint(std::uint16_t address)
{
    auto lock = lockForCaller();
    if (core_.IsBreakpoint(address)) {
        core_.ClearBreakpointBit(address);
        return false;
    }
    core_.SetBreakpointBit(address);
    return true;
}

std::uint8_t Simulator::code(std::uint16_t address)
{
    auto lock = lockForCaller();
    return code_[address];
}

std::uint8_t Simulator::externalData(std::uint16_t address)
{
    auto lock = lockForCaller();
    return xram_[address];
}

std::uint8_t Simulator::internalData(std::uint8_t address)
{
    auto lock = lockForCaller();
    return core_.ReadIndirect(address);
}

std::uint8_t Simulator::sfr(std::uint8_t address)
{
    auto lock = lockForCaller();
    return address >= 0x80 ? core_.state().direct[address] : 0;
}

void Simulator::putCode(std::uint16_t address, std::uint8_t value)
{
    auto lock = lockForCaller();
    code_[address] = value;
}

void Simulator::putExternalData(std::uint16_t address, std::uint8_t value)
{
    auto lock = lockForCaller();
    xram_[address] = value;
}

void Simulator::putInternalData(std::uint8_t address, std::uint8_t value)
{
    auto lock = lockForCaller();
    core_.WriteIndirect(address, value);
}

void Simulator::putSfr(std::uint8_t address, std::uint8_t value)
{
    auto lock = lockForCaller();
    // Writing back the value just read leaves the chip untouched.
    if (address >= 0x80 && core_.state().direct[address] != value)
        core_.WriteDirect(address, value);
}

void Simulator::receive(std::uint8_t byte)
{
    auto lock = lockForCaller();
    if (!on_ || received_.size() >= kMaxReceived)
        return;
    received_.push_back(byte);
    // A paused program finds it in SBUF at its next step.
    deliverReceived();
}

// Needs the mutex and a nonempty queue, as it looks at the front unchecked.
void Simulator::deliverReceived()
{
    const std::uint32_t now = core_.state().cycles;
    // Unsigned subtraction stays right when the cycle counter wraps: from FFFFFF00 to 00000100 is
    // 512 cycles, still less than 960, so the character waits.
    if (lastReceived_ && now - *lastReceived_ < kCharacterCycles)
        return;
    // A refused character stays at the front and is tried again before the next step.
    if (!core_.ReceiveByte(received_.front()))
        return;
    received_.pop_front();
    lastReceived_ = now;
}

// Adds to the batch the window has not taken yet; add gives false once it has, and a new batch is
// posted.
template <class Add> void Simulator::noteIo(Add add)
{
    if (ioBatch_ && add(*ioBatch_))
        return;
    ioBatch_ = std::make_shared<vireo8031::IoBatch>();
    // Filled before posting, so the window never takes an empty batch.
    add(*ioBatch_);
    // A batch that could not be posted is let go; otherwise later output would gather in it with
    // no notice on its way.
    if (!platform::postMessage(window_, ioMessage_, kBatchNotice, 0, ioBatch_))
        ioBatch_.reset();
}

void Simulator::SerialTransmitted(std::uint8_t byte)
{
    noteIo([byte](vireo8031::IoBatch &batch) { return batch.AddSerial(byte); });
}

void Simulator::PortWritten(int port, std::uint8_t value)
{
    // A port written with the value it shows already tells nothing new.
    int &posted = portsPosted_[static_cast<std::size_t>(port & 3)];
    if (posted == value)
        return;
    posted = value;
    noteIo([port, value](vireo8031::IoBatch &batch) { return batch.SetPort(port, value); });
}

std::array<std::uint8_t, 4> Simulator::ports() const
{
    std::array<std::uint8_t, 4> values{};
    for (std::size_t n = 0; n < values.size(); ++n)
        values[n] = core_.state().direct[kPortSfrs[n]];
    return values;
}

void Simulator::postChangedPorts(const std::array<std::uint8_t, 4> &before)
{
    const auto after = ports();
    for (std::size_t n = 0; n < after.size(); ++n)
        if (after[n] != before[n])
            PortWritten(static_cast<int>(n), after[n]);
}

void Simulator::postStopReport()
{
    platform::postMessage(window_, stoppedMessage_, static_cast<std::uintptr_t>(core_.state().pc & 0xFFFF));
}

void Simulator::workerLoop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || command_.has_value(); });
        if (quit_)
            return;
        RunGoal goal(command_->kind, command_->address);
        command_.reset();
        // Read under the same lock that took the command, so any later discard gives a different
        // number.
        const std::uint64_t epoch = epoch_;
        running_ = true;
        // A Stop may arrive before the worker picks the command up; the run then ends without a
        // step but is still reported.
        const RunEnd end = stopRequested_ ? RunEnd::Stopped : execute(goal, epoch, lock);
        running_ = false;
        // A dropped run's Stop was cleared when it was dropped: one set since
        // is for the command that dropped it.
        if (end != RunEnd::Dropped) {
            stopRequested_ = false;
            postStopReport();
        }
    }
}

// Entered and left with the lock held; it is open only between slices.
Simulator::RunEnd Simulator::execute(RunGoal &goal, std::uint64_t epoch, std::unique_lock<std::mutex> &lock)
{
    if (goal.reachedBeforeStepping())
        return RunEnd::Reached;
    for (;;) {
        // Waiting characters need a delivery attempt before each step, so they force the slower
        // loop. None can join the queue during a slice, as receive needs the mutex.
        if (goal.endsOnlyAtBreakpoints() && received_.empty()) {
            // The core's own loop, without a look at each step.
            const int taken = core_.Run(options_.sliceSteps);
            // The second test catches a breakpoint reached by the very last step of a slice, when
            // the count alone looks like an unfinished run.
            if (taken < options_.sliceSteps || core_.IsBreakpoint(core_.state().pc))
                return RunEnd::Reached;
        } else {
            for (int n = 0; n < options_.sliceSteps; ++n)
                if (step(goal))
                    return RunEnd::Reached;
        }
        // Let waiting callers in before the next slice.
        lock.unlock();
        // Without this wait the worker could retake the mutex at once and keep callers out for
        // many slices.
        while (callersWaiting_.load(std::memory_order_acquire) > 0)
            std::this_thread::yield();
        lock.lock();
        // Looked at before the stop request, which may already belong to the command that replaced
        // this run.
        if (quit_ || epoch_ != epoch)
            return RunEnd::Dropped;
        if (stopRequested_)
            return RunEnd::Stopped;
    }
}

bool Simulator::step(RunGoal &goal)
{
    if (!received_.empty())
        deliverReceived();
    core51::CpuState &s = core_.state();
    const std::uint16_t pc = static_cast<std::uint16_t>(s.pc);
    // Captured before execution, since the instruction may change the program counter, the stack
    // pointer and, through the core's callbacks or memory, what is seen afterwards.
    const StepStart start{pc, code_[pc], s.direct[core51::SP]};
    // Cleared so that a nonzero value afterwards speaks of this step alone.
    s.interruptTaken = 0;
    core_.ExecuteInstruction();
    return goal.reachedAfter(start, s.interruptTaken != 0, core_);
}

}  // namespace vireo
