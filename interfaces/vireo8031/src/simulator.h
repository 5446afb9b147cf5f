#pragma once
// The simulated chip behind the exported calls: the core, its memories and
// a worker thread that runs the commands.
//
// One mutex guards the core, its memories and the command state. The worker
// takes it for a slice of steps at a time and lets callers in between, so a
// memory call never waits longer than a slice, and a Stop, Reset or new
// command is seen before the next step. Messages are posted while the mutex
// is held, and a new command or Reset withdraws a stop report not yet
// handled, so none is pending or can come after either has returned.

#include "core51/intel_hex.h"
#include "run_goal.h"

#include "core51/core51.h"
#include "interfaces/vireo8031/io_batch.h"
#include "platform/messages.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vireo {

using core51::HexError;
using core51::HexImage;
using core51::parseIntelHex;

class Simulator final : private core51::Host {
public:
    struct Options {
        int sliceSteps = 1000;
    };

    Simulator() : Simulator(Options{}) {}
    explicit Simulator(Options options);
    ~Simulator() override;
    Simulator(const Simulator &) = delete;
    Simulator &operator=(const Simulator &) = delete;

    void registerNotify(platform::WindowHandle window, unsigned stoppedMessage, unsigned ioMessage);
    void init();
    void uninit();

    HexError loadHexFile(const std::string &path);

    void setProgramCounter(std::uint16_t address, bool report);
    void command(RunKind kind, std::uint16_t address = 0);
    void stop();
    void reset();

    void addBreakpoint(std::uint16_t address);
    void clearBreakpoint(std::uint16_t address);
    void clearAllBreakpoints();
    bool toggleBreakpoint(std::uint16_t address);

    std::uint8_t code(std::uint16_t address);
    std::uint8_t externalData(std::uint16_t address);
    std::uint8_t internalData(std::uint8_t address);
    std::uint8_t sfr(std::uint8_t address);  // 80H-FFH
    void putCode(std::uint16_t address, std::uint8_t value);
    void putExternalData(std::uint16_t address, std::uint8_t value);
    void putInternalData(std::uint8_t address, std::uint8_t value);
    void putSfr(std::uint8_t address, std::uint8_t value);  // 80H-FFH

    void receive(std::uint8_t byte);

private:
    struct Command {
        RunKind kind;
        std::uint16_t address;
    };
    enum class RunEnd { Reached, Stopped, Dropped };

    // core51::Host
    int GetStackLimit() override { return 256; }
    void SerialTransmitted(std::uint8_t byte) override;
    void PortWritten(int port, std::uint8_t value) override;

    // The mutex for a caller; the worker steps aside while one waits.
    std::unique_lock<std::mutex> lockForCaller();
    // The command replaces any run going or asked for (under the mutex).
    void issue(Command command);
    void workerLoop();
    RunEnd execute(RunGoal &goal, std::uint64_t epoch, std::unique_lock<std::mutex> &lock);
    bool step(RunGoal &goal);
    // A run going or asked for ends without a report (under the mutex).
    void discardRun();
    // And the typed characters not yet received.
    void discardRunAndInput();
    // The oldest typed character into SBUF, once the receiver is free and
    // a character time has passed since the last one (under the mutex).
    void deliverReceived();
    void postStopReport();
    std::array<std::uint8_t, 4> ports() const;
    void postChangedPorts(const std::array<std::uint8_t, 4> &before);
    // Into the batch the window has not taken yet, or a new one, posted.
    template <class Add> void noteIo(Add add);

    const Options options_;
    std::vector<std::uint8_t> code_;
    std::vector<std::uint8_t> xram_;
    core51::Core core_;

    std::mutex mutex_;
    std::condition_variable wake_;  // the worker: a command, a discard, quit
    std::atomic<int> callersWaiting_{0};
    platform::WindowHandle window_ = platform::NoWindow;
    unsigned stoppedMessage_ = 0;
    unsigned ioMessage_ = 0;
    bool on_ = false;
    bool quit_ = false;
    bool running_ = false;  // the worker is executing a command
    bool stopRequested_ = false;
    std::uint64_t epoch_ = 0;  // a command or discard since a run began ends it
    std::optional<Command> command_;
    std::deque<std::uint8_t> received_;
    std::shared_ptr<vireo8031::IoBatch> ioBatch_;
    std::array<int, 4> portsPosted_{-1, -1, -1, -1};  // the last value put in a batch
    std::optional<std::uint32_t> lastReceived_;  // cycle total at the last delivery
    std::thread worker_;                         // last: starts once the rest is built
};

}  // namespace vireo
