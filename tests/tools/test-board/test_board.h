#pragma once
// A test board: a simulated 8051 behind a pseudo-terminal that speaks the
// board-monitor protocol (interfaces/vantor/PROTOCOL.md). Open path() as
// the serial device, e.g. lunetSetPortPath(board.path().c_str()).
//
//   testtools::TestBoard board;            // serving at once
//   lunetSetPortPath(board.path().c_str());
//   ... VantorDownload(...), VantorRun(...) ...
//   board.inspect([](testtools::BoardMonitor &m) { ... m.xdata()[0x100] ... });
//
// The downloaded program runs on its own thread at about the pace of a
// 12 MHz chip; its serial output goes to the host as plain characters,
// and characters from the host that are no command reach its serial port.
// The program test-board (build/bin) does the same from another process.

#include "board_monitor.h"
#include "command_reader.h"
#include "pty_pair.h"
#include "pty_peer.h"
#include "record_reader.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace testtools {

class TestBoard {
public:
    // Throws std::runtime_error when no pseudo-terminal can be had.
    TestBoard();
    ~TestBoard();
    TestBoard(const TestBoard &) = delete;
    TestBoard &operator=(const TestBoard &) = delete;

    // The device the host opens.
    const std::string &path() const { return pty_.path(); }

    // Runs f on the monitor with the board held still.
    void inspect(const std::function<void(BoardMonitor &)> &f);
    // Waits until the condition holds; false after limit.
    bool waitFor(const std::function<bool(BoardMonitor &)> &condition, std::chrono::milliseconds limit);

    // Each download acknowledge comes this late.
    void setAcknowledgeDelay(std::chrono::milliseconds delay);
    // From now on the board takes what it is sent and answers nothing; its
    // program stops.
    void silence();

private:
    void onBytes(const std::uint8_t *bytes, std::size_t n);
    void onByte(std::uint8_t byte);
    void send(const std::string &text);
    void runProgram();

    PtyPair pty_;
    std::mutex mutex_;
    std::condition_variable changed_;
    BoardMonitor monitor_;
    CommandReader commands_;
    RecordReader records_;
    bool downloading_ = false;
    bool silent_ = false;
    bool quit_ = false;
    std::chrono::milliseconds ackDelay_{0};
    std::thread runner_;
    std::unique_ptr<PtyPeer> peer_;  // last: stops before the rest goes
};

}  // namespace testtools
