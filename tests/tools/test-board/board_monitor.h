#pragma once
// The monitor of the test board: carries out the commands of the protocol
// on a simulated 8051 (core51) with its own code memory, external RAM and
// EEPROM, runs the program in slices, and hands back the text the board
// sends: replies, stop reports and the program's serial output. No threads
// and no locking: the board around it serialises the calls.

#include "core51/core51.h"
#include "protocol.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace testtools {

class BoardMonitor final : public core51::Host {
public:
    BoardMonitor();
    BoardMonitor(const BoardMonitor &) = delete;
    BoardMonitor &operator=(const BoardMonitor &) = delete;

    // A frame that arrived with its CR: the reply, then (for a step, or a
    // start at the breakpoint) the program's output and the stop report.
    std::string execute(const vantor::Decoded &command);
    // Up to maxSteps steps of a running program, its serial port fed with
    // what was received for it: the program's output, and the stop report
    // when it reached the breakpoint.
    std::string run(int maxSteps);
    // Bytes from the line for the program's serial port; kept only while
    // the program runs.
    void receive(std::string_view bytes);

    // The download a PrepareDownload command armed, if any.
    std::optional<vantor::DownloadTarget> preparedDownload() const { return prepared_; }
    // A record of that download: true when it is taken (and acknowledged).
    bool takeRecord(std::span<const std::uint8_t> record);
    std::size_t recordsTaken() const { return recordsTaken_; }

    vantor::ProgramState state() const { return state_; }
    std::optional<std::uint16_t> breakpoint() const { return breakpoint_; }
    core51::Core &core() { return core_; }
    const core51::Core &core() const { return core_; }
    std::vector<std::uint8_t> &code() { return code_; }
    std::vector<std::uint8_t> &xdata() { return xdata_; }
    std::vector<std::uint8_t> &eeprom() { return eeprom_; }
    // Commands carried out, by type, oldest first.
    const std::vector<std::uint8_t> &commandLog() const { return commandLog_; }

private:
    void SerialTransmitted(std::uint8_t byte) override { output_ += static_cast<char>(byte); }

    vantor::Status carryOut(vantor::Command command, std::span<const std::uint8_t> args,
                            std::vector<std::uint8_t> &replyData, std::string &after);
    std::string stop(vantor::StopReason reason);
    void halt();
    void resetProgram();
    void setBreakpoint(std::optional<std::uint16_t> address);
    void feedSerialInput();
    std::string takeOutput();

    std::vector<std::uint8_t> code_;
    std::vector<std::uint8_t> xdata_;
    std::vector<std::uint8_t> eeprom_;
    core51::Core core_;
    vantor::ProgramState state_ = vantor::ProgramState::Idle;
    std::optional<std::uint16_t> breakpoint_;
    std::optional<vantor::DownloadTarget> prepared_;
    std::size_t recordsTaken_ = 0;
    std::deque<std::uint8_t> input_;
    std::string output_;
    std::vector<std::uint8_t> commandLog_;
};

}  // namespace testtools
