/*
 * Simulates an 8051 board that loads a program from its line, runs it and reports when it reaches
 * a breakpoint. One runner thread steps the core: run watches the line's record count, lets start
 * load the image once records stop coming, executes in slices, and has report send the registers
 * and RAM after a break. Callers on other threads share state_, the settings and the report log
 * with it through mutex_, and changed_ signals each change of state_.
 */
#include "petrel_board.h"

#include "board_pace.h"

#include <algorithm>

namespace testtools {

namespace {

constexpr char kAck = 0x06;
constexpr int kRegisterType = 4;
constexpr int kMemoryType = 1;
constexpr auto kLook = std::chrono::milliseconds(5);

}  // namespace

PetrelBoard::PetrelBoard()
    : code_(core51::kMemorySize, 0xFF),
      xdata_(core51::kMemorySize, 0x00),
      core_({code_.data(), xdata_.data(), nullptr}, *this)
{
    // Started last, when code_ and xdata_ have their size; core_ was given pointers into both, so
    // neither may be resized afterwards.
    runner_ = std::thread([this] { run(); });
}

PetrelBoard::~PetrelBoard()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    runner_.join();
}

void PetrelBoard::setBreakAddress(std::uint16_t address)
{
    std::lock_guard lock(mutex_);
    breakAddress_ = address;
}

void PetrelBoard::setManner(Manner manner)
{
    setDownloadManner(manner);
    setMonitorManner(manner);
}

void PetrelBoard::setDownloadManner(Manner manner)
{
    line_.setSilent(manner == Manner::Silent);
    line_.setGarbage(manner == Manner::Garbage);
}

void PetrelBoard::setMonitorManner(Manner manner)
{
    std::lock_guard lock(mutex_);
    monitorManner_ = manner;
}

PetrelBoard::State PetrelBoard::state() const
{
    std::lock_guard lock(mutex_);
    return state_;
}

bool PetrelBoard::waitFor(State state, std::chrono::milliseconds limit) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return state_ == state; });
}

core51::CpuState PetrelBoard::stopped() const
{
    std::lock_guard lock(mutex_);
    return stopped_;
}

std::vector<std::string> PetrelBoard::reports() const
{
    std::lock_guard lock(mutex_);
    return reports_;
}

bool PetrelBoard::quitting() const
{
    std::lock_guard lock(mutex_);
    return quit_;
}

// Runs on the runner thread only, inside a step of the core.
bool PetrelBoard::IsMonitorBreakCall(std::uint16_t target)
{
    std::lock_guard lock(mutex_);
    if (!breakAddress_ || target != *breakAddress_)
        return false;
    // Here pc is still the call's own address: an LCALL at 0002H is reported as 0002H, although pc
    // is 0005H by the time run saves the stopped state.
    breakAt_ = static_cast<std::uint16_t>(core_.state().pc);
    return true;
}

void PetrelBoard::run()
{
    std::size_t records = 0;  // as last seen
    std::size_t loaded = 0;   // as the program running was loaded with
    auto lastRecord = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    while (!quit_) {
        // line_ is asked without mutex_ held, so state() and the setters need not wait for it.
        lock.unlock();
        const std::size_t count = line_.recordCount();
        const auto now = std::chrono::steady_clock::now();
        lock.lock();
        if (count != records) {
            // A download: the board is held in reset until it is over.
            records = count;
            lastRecord = now;
            state_ = State::Waiting;
            changed_.notify_all();
        }
        // Comparing with loaded starts a download only once: after two records both counts are 2,
        // and it takes a third to load again, kStartAfter behind it.
        if (state_ == State::Waiting && records > loaded && now - lastRecord >= kStartAfter) {
            loaded = records;
            lock.unlock();
            start();
            lock.lock();
            state_ = State::Running;
            changed_.notify_all();
        }
        if (state_ != State::Running) {
            // Arriving records do not signal changed_, so the count is looked at again after kLook
            // at the latest.
            changed_.wait_for(lock, kLook);
            continue;
        }
        lock.unlock();
        breakAt_.reset();
        // IsMonitorBreakCall sets breakAt_ during a step, so the slice ends with the step that
        // made the call.
        for (int step = 0; step < kStepsPerSlice && !breakAt_; ++step)
            core_.ExecuteInstruction();
        // Called unlocked, because send takes mutex_ itself. Stopped is set only afterwards, so
        // waitFor(Stopped) succeeds once the report is over, acknowledged or given up.
        if (breakAt_)
            report(*breakAt_);
        lock.lock();
        if (breakAt_ && state_ == State::Running) {
            stopped_ = core_.state();
            state_ = State::Stopped;
            changed_.notify_all();
        } else {
            changed_.wait_for(lock, kSlice);
        }
    }
}

void PetrelBoard::start()
{
    const std::vector<std::uint8_t> image = line_.image();
    // Wipes what an earlier program left beyond the new image; the min below keeps a longer image
    // from running past code_.
    std::fill(code_.begin(), code_.end(), 0xFF);
    std::copy(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(std::min(image.size(), code_.size())),
              code_.begin());
    core_.ResetCpu();
}

void PetrelBoard::report(std::uint16_t pc)
{
    const core51::CpuState &s = core_.state();
    std::vector<Record> records;
    records.push_back({kRegisterType, 0,
                       {static_cast<std::uint8_t>(pc & 0xFF), static_cast<std::uint8_t>(pc >> 8),
                        s.direct[core51::IE], s.direct[core51::ACC], s.direct[core51::SP], s.direct[core51::PSW],
                        s.direct[core51::B], s.direct[core51::DPL], s.direct[core51::DPH]}});
    for (int address = 0; address < 0x100; address += kRamRecordBytes) {
        std::vector<std::uint8_t> bytes;
        for (int i = 0; i < kRamRecordBytes; ++i)
            bytes.push_back(core_.ReadIndirect(address + i));
        records.push_back({kMemoryType, static_cast<std::uint16_t>(address), bytes});
    }
    // A new download ends the report: the host is not listening for it.
    const std::size_t download = line_.recordCount();
    // A record that is never acknowledged does not end the report by itself: the next one is still
    // tried. Only quitting or a new download does, so a Silent board passes quickly over all 17
    // records (one of registers, 16 of RAM).
    for (const Record &record : records)
        if (!send(record) && (quitting() || line_.recordCount() != download))
            return;
}

bool PetrelBoard::send(const Record &record)
{
    Manner manner;
    {
        std::lock_guard lock(mutex_);
        manner = monitorManner_;
    }
    if (manner == Manner::Silent)
        return false;
    // Garbage: the checksum off by one, behind a little noise.
    const bool garbage = manner == Manner::Garbage;
    const std::string sent =
        (garbage ? "~" : "") + monitorFrame(record.type, record.address, record.data, garbage ? 1 : 0);
    for (int attempt = 0; attempt < kSends; ++attempt) {
        // Counted before sending, so answers[answered] below is the first answer to this attempt
        // and not one left from an earlier record.
        const std::size_t answered = line_.answers().size();
        {
            std::lock_guard lock(mutex_);
            reports_.push_back(sent);
        }
        line_.send(sent);
        // Waited for in pieces, so the board can go at once, or take a
        // download that comes instead of the answer.
        const std::size_t download = line_.recordCount();
        const auto end = std::chrono::steady_clock::now() + kAnswerWait;
        while (!line_.waitForAnswers(answered + 1, std::chrono::milliseconds(20))) {
            if (quitting() || line_.recordCount() != download || std::chrono::steady_clock::now() > end)
                break;
        }
        const std::string answers = line_.answers();
        // Any other byte, such as a NAK, also ends the wait, so the next attempt follows at once
        // instead of after kAnswerWait.
        if (answers.size() > answered && answers[answered] == kAck)
            return true;
        if (quitting() || line_.recordCount() != download)
            return false;
    }
    return false;
}

}  // namespace testtools
