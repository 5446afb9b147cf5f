#pragma once
// The test board's reading of what arrives on its line while it is not
// taking download records: command frames (each followed by CR), the "D" CR
// that starts a download once one is prepared, and everything else, which
// is input for the program's serial port.

#include <cstdint>
#include <string>
#include <vector>

namespace testtools {

struct LineEvent {
    enum class Kind {
        Execute,        // a whole frame and its CR arrived: carry it out
        ProgramInput,   // bytes that belong to the program
        StartDownload,  // "D" CR while a download is prepared
    };
    Kind kind;
    std::string bytes;
    bool operator==(const LineEvent &) const = default;
};

class CommandReader {
public:
    void feed(std::uint8_t byte, bool downloadPrepared, std::vector<LineEvent> &events);

private:
    enum class State { Plain, InFrame, FrameDone, SawD };
    void plain(std::uint8_t byte, bool downloadPrepared, std::vector<LineEvent> &events);

    State state_ = State::Plain;
    std::string held_;
};

}  // namespace testtools
