/*
 * Carries out protocol commands on a simulated chip. execute() passes a frame's arguments to
 * carryOut() and wraps the status and data into a reply; while the state is Running, repeated
 * calls of run() advance the program. Queued input is fed to the core between batches of steps,
 * and what the program sends gathers in output_ until takeOutput() drains it. A breakpoint or a
 * single step ends in stop(), which leaves the state Stopped. Records are taken only after
 * PrepareDownload, until a command of another type arrives.
 */
#include "board_monitor.h"

#include "core_image.h"
#include "record_reader.h"

#include <algorithm>

namespace testtools {

using namespace vantor;

namespace {

// How many steps run between two looks at the serial receiver.
constexpr int kStepsPerFeed = 50;

// High byte first: {0x12, 0x34} gives 0x1234. It reads two bytes unchecked and relies on the
// length check in carryOut().
std::uint16_t addressIn(std::span<const std::uint8_t> args)
{
    return static_cast<std::uint16_t>(args[0] << 8 | args[1]);
}

bool validContext(std::uint8_t context) { return context <= static_cast<std::uint8_t>(Context::Program); }

}  // namespace

// The core is given pointers into code_ and xdata_, so these are declared before it and must not
// be resized later.
BoardMonitor::BoardMonitor()
    : code_(core51::kMemorySize, 0xFF),
      xdata_(core51::kMemorySize, 0x00),
      eeprom_(core51::kMemorySize, 0xFF),
      core_({code_.data(), xdata_.data(), nullptr}, *this)
{
}

std::string BoardMonitor::execute(const Decoded &command)
{
    const Frame &frame = command.frame;
    // A frame without data has no sequence number to return, so its reply carries 0.
    const std::uint8_t sequence = frame.data.empty() ? 0 : frame.data[0];
    std::vector<std::uint8_t> replyData;
    std::string after;
    Status status = Status::BadArguments;
    if (command.outcome == Decoded::Outcome::BadChecksum) {
        status = Status::BadChecksum;
    } else if (!frame.data.empty()) {
        // Logged before it is carried out, so refused commands appear too, while damaged and empty
        // ones do not.
        commandLog_.push_back(frame.type);
        // A prepared download lasts until the next command.
        if (frame.type != static_cast<std::uint8_t>(Command::PrepareDownload))
            prepared_.reset();
        const std::span<const std::uint8_t> args(frame.data.begin() + 1, frame.data.end());
        status = carryOut(static_cast<Command>(frame.type), args, replyData, after);
    }
    std::vector<std::uint8_t> reply{sequence, static_cast<std::uint8_t>(status)};
    // Other statuses send just the sequence number and the status, even if data was gathered.
    if (status == Status::Done)
        reply.insert(reply.end(), replyData.begin(), replyData.end());
    return encodeFrame(static_cast<std::uint8_t>(frame.type | kReplyFlag), reply) + after;
}

Status BoardMonitor::carryOut(Command command, std::span<const std::uint8_t> args, std::vector<std::uint8_t> &replyData,
                              std::string &after)
{
    const int expected = argumentBytes(command);
    if (expected < 0)
        return Status::UnknownCommand;
    // The cases below index args without further checks, so the count has to be settled here.
    if (args.size() != static_cast<std::size_t>(expected))
        return Status::BadArguments;
    switch (command) {
    case Command::Status: replyData.push_back(static_cast<std::uint8_t>(state_)); return Status::Done;
    case Command::HostMode: halt(); return Status::Done;
    case Command::Run:
        core_.state().pc = addressIn(args);
        state_ = ProgramState::Running;
        // run() compares the pc only after a batch of steps, so a breakpoint on the start address
        // has to be caught here, before the first instruction. The reply still says Done, and the
        // stop report follows it.
        if (breakpoint_ == addressIn(args))
            after = stop(StopReason::Breakpoint);
        return Status::Done;
    case Command::Continue:
        if (state_ != ProgramState::Stopped)
            return Status::NotStopped;
        state_ = ProgramState::Running;
        return Status::Done;
    case Command::SingleStep:
        if (state_ != ProgramState::Stopped)
            return Status::NotStopped;
        feedSerialInput();
        core_.ExecuteInstruction();
        after = stop(StopReason::Step);
        return Status::Done;
    case Command::NewBreakpoint:
        if (state_ != ProgramState::Stopped)
            return Status::NotStopped;
        setBreakpoint(addressIn(args));
        state_ = ProgramState::Running;
        return Status::Done;
    case Command::SetBreakpoint: setBreakpoint(addressIn(args)); return Status::Done;
    case Command::ClearBreakpoint: setBreakpoint(std::nullopt); return Status::Done;
    case Command::BreakpointReset:
        // ProgramReset does the same reset but is accepted while the program runs.
        if (state_ == ProgramState::Running)
            return Status::Running;
        resetProgram();
        return Status::Done;
    case Command::ProgramReset: resetProgram(); return Status::Done;
    case Command::ReadCodePage:
    case Command::ReadXDataPage: {
        // The context is only checked for range; the accepted values lead to the same memory.
        if (!validContext(args[0]))
            return Status::BadArguments;
        const std::vector<std::uint8_t> &memory = command == Command::ReadCodePage ? code_ : xdata_;
        const auto page = memory.begin() + args[1] * static_cast<std::ptrdiff_t>(kPageSize);
        replyData.assign(page, page + kPageSize);
        return Status::Done;
    }
    case Command::WriteXDataPage:
        if (!validContext(args[0]))
            return Status::BadArguments;
        // The first two arguments are the context and the page number; the page's bytes follow.
        std::copy(args.begin() + 2, args.end(), xdata_.begin() + args[1] * static_cast<std::ptrdiff_t>(kPageSize));
        return Status::Done;
    case Command::ReadCore: {
        if (!validContext(args[0]))
            return Status::BadArguments;
        const auto image = readCoreImage(core_);
        replyData.assign(image.begin(), image.end());
        return Status::Done;
    }
    case Command::WriteCore:
        if (!validContext(args[0]))
            return Status::BadArguments;
        writeCoreImage(core_, args.subspan<1, kCoreImageSize>());
        return Status::Done;
    case Command::PrepareDownload:
        if (args[0] > static_cast<std::uint8_t>(DownloadTarget::Eeprom))
            return Status::BadArguments;
        // A new program starts on a chip in its reset state.
        resetProgram();
        // Set after the reset and after execute() has dropped any earlier download; a refused
        // target therefore leaves none prepared.
        prepared_ = static_cast<DownloadTarget>(args[0]);
        return Status::Done;
    }
    return Status::UnknownCommand;
}

std::string BoardMonitor::run(int maxSteps)
{
    if (state_ != ProgramState::Running)
        return {};
    for (int done = 0; done < maxSteps;) {
        feedSerialInput();
        // The last batch is cut to what remains: for maxSteps 120, with the batches run in full,
        // the core is asked for 50, 50 and 20 steps.
        done += core_.Run(std::min(kStepsPerFeed, maxSteps - done));
        if (breakpoint_ && core_.state().pc == *breakpoint_)
            return stop(StopReason::Breakpoint);
    }
    return takeOutput();
}

void BoardMonitor::receive(std::string_view bytes)
{
    if (state_ == ProgramState::Running)
        input_.insert(input_.end(), bytes.begin(), bytes.end());
}

bool BoardMonitor::takeRecord(std::span<const std::uint8_t> record)
{
    if (!prepared_)
        return false;
    std::vector<std::uint8_t> &memory = *prepared_ == DownloadTarget::Eeprom ? eeprom_ : code_;
    // The end record passes as well, so it is counted and acknowledged, and the download stays
    // prepared after it.
    if (applyRecord(record, memory) == RecordOutcome::Refused)
        return false;
    ++recordsTaken_;
    return true;
}

std::string BoardMonitor::stop(StopReason reason)
{
    // Taken first so that the program's output goes out ahead of the stop report.
    std::string text = takeOutput();
    state_ = ProgramState::Stopped;
    // Whatever stopped the program, the board holds no breakpoint after it.
    setBreakpoint(std::nullopt);
    const auto pc = static_cast<std::uint16_t>(core_.state().pc);
    const std::uint8_t data[] = {static_cast<std::uint8_t>(pc >> 8), static_cast<std::uint8_t>(pc),
                                 static_cast<std::uint8_t>(reason)};
    return text + encodeFrame(kStopReportType, data);
}

// Unlike resetProgram(), this keeps the core's registers, the breakpoint and the queued input.
// Continue and SingleStep are refused afterwards, as they need Stopped.
void BoardMonitor::halt() { state_ = ProgramState::Idle; }

void BoardMonitor::resetProgram()
{
    // The memories and a prepared download are left alone; just the chip, the breakpoint, the
    // serial queues and the state start over.
    core_.ResetCpu();
    setBreakpoint(std::nullopt);
    input_.clear();
    output_.clear();
    state_ = ProgramState::Idle;
}

void BoardMonitor::setBreakpoint(std::optional<std::uint16_t> address)
{
    // Clearing the whole bitmap first keeps at most one breakpoint and keeps the core in step with
    // breakpoint_.
    core_.ClearBreakpointBitmap();
    breakpoint_ = address;
    if (address)
        core_.SetBreakpointBit(*address);
}

void BoardMonitor::feedSerialInput()
{
    // A byte leaves the queue only once the core has accepted it; a refused one stays in front for
    // the next try, so order is kept.
    if (!input_.empty() && core_.ReceiveByte(input_.front()))
        input_.pop_front();
}

std::string BoardMonitor::takeOutput()
{
    std::string text;
    // The swap leaves output_ empty, so no text is handed out twice.
    text.swap(output_);
    return text;
}

}  // namespace testtools
