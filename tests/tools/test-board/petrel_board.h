#pragma once
// The test board in the stand-alone IDE's own protocol: a simulated 8051
// (core51) behind a pseudo-terminal, with the line of PetrelMonitor.
//
// A download comes as Intel HEX data records, each answered ":0" CR LF.
// Once the line has been quiet for kStartAfter behind the last record (the
// host holds the board in reset meanwhile, which a pseudo-terminal cannot
// show) the board runs the program from reset. A program built with BREAK
// calls the monitor at the break address (where its `break` label is): the
// board stops there and reports as its monitor does, a register record
// (type 4: PC low and high, IE, ACC, SP, PSW, B, DPL, DPH, with the address
// of the call as PC) and the internal RAM (type 1, 16 bytes a record, 00H
// to FFH), each record sent again until the host answers it with ACK (06H),
// kSends times at most. It stays stopped until the next download, which
// also ends a report under way.
//
// Told so, it answers nothing (a board that stops answering) or answers
// garbage: noise and a failure reply to every download record, and monitor
// records with a wrong checksum.
//
//   testtools::PetrelBoard board;
//   board.setBreakAddress(0x0010);
//   ... the host downloads to board.path() ...
//   board.waitFor(testtools::PetrelBoard::State::Stopped, 5s);
//
// The program test-board --petrel [--break ADDRESS] serves the same.

#include "core51/core51.h"
#include "petrel_monitor.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testtools {

class PetrelBoard final : private core51::Host {
public:
    enum class Manner { Answering, Silent, Garbage };
    enum class State { Waiting, Running, Stopped };

    static constexpr std::chrono::milliseconds kStartAfter{300};
    // Longer than the host's download dialog stays up after its last record.
    static constexpr std::chrono::milliseconds kAnswerWait{2000};
    static constexpr int kSends = 3;
    static constexpr int kRamRecordBytes = 16;

    PetrelBoard();
    ~PetrelBoard() override;
    PetrelBoard(const PetrelBoard &) = delete;
    PetrelBoard &operator=(const PetrelBoard &) = delete;

    const std::string &path() const { return line_.path(); }
    PetrelMonitor &line() { return line_; }

    void setBreakAddress(std::uint16_t address);
    void setManner(Manner manner);
    void setDownloadManner(Manner manner);
    void setMonitorManner(Manner manner);

    State state() const;
    bool waitFor(State state, std::chrono::milliseconds limit) const;
    // The chip as it stopped (valid once Stopped).
    core51::CpuState stopped() const;
    // The monitor records sent, as sent (line ends included).
    std::vector<std::string> reports() const;

private:
    bool IsMonitorBreakCall(std::uint16_t target) override;

    void run();
    void start();
    struct Record {
        int type;
        std::uint16_t address;
        std::vector<std::uint8_t> data;
    };
    // Sends the register and memory records; the host answers each.
    void report(std::uint16_t pc);
    // True once the host answered ACK.
    bool send(const Record &record);
    bool quitting() const;

    PetrelMonitor line_;
    std::vector<std::uint8_t> code_;
    std::vector<std::uint8_t> xdata_;
    core51::Core core_;
    std::optional<std::uint16_t> breakAt_;  // the call the last step made

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::optional<std::uint16_t> breakAddress_;
    Manner monitorManner_ = Manner::Answering;
    State state_ = State::Waiting;
    core51::CpuState stopped_;
    std::vector<std::string> reports_;
    bool quit_ = false;
    std::thread runner_;  // last: it uses the rest
};

}  // namespace testtools
