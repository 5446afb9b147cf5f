/*
 * Connects a board monitor to a pseudo-terminal. Bytes from the line reach onBytes, where each
 * goes either to the record reader during a download or to the command reader, whose events drive
 * the monitor. A second thread, runProgram, runs the simulated program in slices. Both work on the
 * monitor under mutex_, and whatever may set the program going must notify changed_ afterwards.
 */
#include "test_board.h"

#include "board_pace.h"

namespace testtools {

namespace {
constexpr std::uint8_t kEndOfFileType = 0x01;
}  // namespace

TestBoard::TestBoard()
{
    peer_ = std::make_unique<PtyPeer>(pty_.master(),
                                      [this](const std::uint8_t *bytes, std::size_t n) { onBytes(bytes, n); });
    runner_ = std::thread([this] { runProgram(); });
}

TestBoard::~TestBoard()
{
    // Goes first, since its callback reaches into this object through onBytes.
    peer_.reset();
    {
        // runProgram tests quit_ and begins its untimed wait under this same mutex, so the
        // notification cannot fall between the two.
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    runner_.join();
}

void TestBoard::inspect(const std::function<void(BoardMonitor &)> &f)
{
    {
        std::lock_guard lock(mutex_);
        // f runs with mutex_ held, so it must not call inspect, waitFor or another method that
        // locks it.
        f(monitor_);
    }
    changed_.notify_all();
}

bool TestBoard::waitFor(const std::function<bool(BoardMonitor &)> &condition, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (condition(monitor_))
                return true;
        }
        if (std::chrono::steady_clock::now() > end)
            return false;
        // The condition is polled, not signalled, so a state that lasts less than a millisecond
        // can be missed.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void TestBoard::setAcknowledgeDelay(std::chrono::milliseconds delay)
{
    std::lock_guard lock(mutex_);
    ackDelay_ = delay;
}

void TestBoard::silence()
{
    {
        std::lock_guard lock(mutex_);
        silent_ = true;
    }
    changed_.notify_all();
}

void TestBoard::onBytes(const std::uint8_t *bytes, std::size_t n)
{
    {
        std::lock_guard lock(mutex_);
        if (silent_)
            return;
        for (std::size_t i = 0; i < n; ++i)
            onByte(bytes[i]);
    }
    changed_.notify_all();
}

void TestBoard::onByte(std::uint8_t byte)
{
    if (downloading_) {
        switch (records_.feed(byte)) {
        case RecordReader::Result::Record:
            if (monitor_.takeRecord(records_.record())) {
                // Sleeps with mutex_ held, so the running program and other callers wait out the
                // delay too.
                if (ackDelay_.count() > 0)
                    std::this_thread::sleep_for(ackDelay_);
                send(".");
                // Byte 3 is the record type; an end-of-file record ends the download without
                // waiting for the closing CR.
                downloading_ = records_.record()[3] != kEndOfFileType;
            }
            break;
        case RecordReader::Result::End: downloading_ = false; break;
        case RecordReader::Result::Nothing: break;
        }
        return;
    }
    std::vector<LineEvent> events;
    // Asked afresh for each byte, because a command earlier in the same block may have prepared a
    // download.
    commands_.feed(byte, monitor_.preparedDownload().has_value(), events);
    for (const LineEvent &event : events) {
        switch (event.kind) {
        case LineEvent::Kind::Execute: send(monitor_.execute(vantor::decodeFrame(event.bytes))); break;
        case LineEvent::Kind::ProgramInput: monitor_.receive(event.bytes); break;
        case LineEvent::Kind::StartDownload: downloading_ = true; break;
        }
    }
}

void TestBoard::send(const std::string &text)
{
    if (!text.empty())
        writeAllTo(pty_.master(), text.data(), text.size());
}

void TestBoard::runProgram()
{
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (silent_ || monitor_.state() != vantor::ProgramState::Running) {
            changed_.wait(lock);
            continue;
        }
        // Sent under mutex_, so program output and command answers do not mix within a piece; the
        // wait below releases it and lets onBytes in between slices.
        send(monitor_.run(kStepsPerSlice));
        changed_.wait_for(lock, kSlice);
    }
}

}  // namespace testtools
