#pragma once
// The board-monitor protocol: message types, fields and the frame form
// "<NNNNTT...CC>" the serial link carries (PROTOCOL.md tells it in full).
// Shared by the library and the test board.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

// Commands, host to board. The reply to a command has its type with
// kReplyFlag set.
enum class Command : std::uint8_t {
    Status = 0x01,
    HostMode = 0x02,
    Run = 0x03,
    Continue = 0x04,
    SingleStep = 0x05,
    NewBreakpoint = 0x06,
    SetBreakpoint = 0x07,
    ClearBreakpoint = 0x08,
    BreakpointReset = 0x09,
    ProgramReset = 0x0A,
    ReadCodePage = 0x0B,
    ReadXDataPage = 0x0C,
    WriteXDataPage = 0x0D,
    ReadCore = 0x0E,
    WriteCore = 0x0F,
    PrepareDownload = 0x10,
};
constexpr std::uint8_t kReplyFlag = 0x80;
// Sent by the board on its own when the program stopped.
constexpr std::uint8_t kStopReportType = 0x40;

constexpr std::uint8_t replyType(Command c) { return static_cast<std::uint8_t>(c) | kReplyFlag; }

constexpr std::size_t kPageSize = 256;
constexpr std::size_t kCoreImageSize = 384;

// Data bytes a command takes after its sequence number; -1 for a type that
// is no command.
constexpr int argumentBytes(Command c)
{
    switch (c) {
    case Command::Status:
    case Command::HostMode:
    case Command::Continue:
    case Command::SingleStep:
    case Command::ClearBreakpoint:
    case Command::BreakpointReset:
    case Command::ProgramReset: return 0;
    case Command::ReadCore:
    case Command::PrepareDownload: return 1;
    case Command::Run:
    case Command::NewBreakpoint:
    case Command::SetBreakpoint:
    case Command::ReadCodePage:
    case Command::ReadXDataPage: return 2;
    case Command::WriteXDataPage: return 2 + kPageSize;
    case Command::WriteCore: return 1 + kCoreImageSize;
    }
    return -1;
}

// Data bytes of a reply after the sequence number and the status, when the
// status is Done.
constexpr std::size_t replyBytes(Command c)
{
    switch (c) {
    case Command::Status: return 1;
    case Command::ReadCodePage:
    case Command::ReadXDataPage: return kPageSize;
    case Command::ReadCore: return kCoreImageSize;
    default: return 0;
    }
}

// Second data byte of every reply (after the sequence number).
enum class Status : std::uint8_t {
    Done = 0,
    UnknownCommand = 1,
    BadArguments = 2,
    NotStopped = 3,  // needs a program stopped by a breakpoint or a step
    Running = 4,     // refused while the program runs
    BadChecksum = 5,
};

// Whose view a memory command asks for: the monitor's while no program has
// been started, the program's once it has.
enum class Context : std::uint8_t { Monitor = 0, Program = 1 };
enum class DownloadTarget : std::uint8_t { CodeMemory = 0, Eeprom = 1 };
enum class StopReason : std::uint8_t { Breakpoint = 1, Step = 2 };
enum class ProgramState : std::uint8_t { Idle = 0, Running = 1, Stopped = 2 };

// The largest frame the link keeps, in characters.
constexpr std::size_t kMaxFrameText = 16383;

struct Frame {
    std::uint8_t type = 0;
    std::vector<std::uint8_t> data;
};

// The two's complement of the sum of the count's two bytes, the type and
// the data: all of them and the checksum add up to 0 modulo 256.
std::uint8_t frameChecksum(std::uint8_t type, std::span<const std::uint8_t> data);
std::string encodeFrame(std::uint8_t type, std::span<const std::uint8_t> data);

struct Decoded {
    enum class Outcome { Frame, NotAFrame, BadChecksum } outcome = Outcome::NotAFrame;
    Frame frame;  // type and data also for a bad checksum
};
// One whole frame, brackets included; upper-case hex digits only, length
// exactly 2N+10.
Decoded decodeFrame(std::string_view text);

// Milliseconds to wait for an answer: a fixed allowance for the board, plus
// the time the characters take on the line at the link's rate (as the link
// gives it: a code of its rate table, or the rate itself).
unsigned lineTimeoutMs(std::size_t characters, int linkRate);
// The same for a command of commandBytes data bytes and its reply.
unsigned replyTimeoutMs(std::size_t commandBytes, std::size_t replyBytes, int linkRate);
// Characters on the line for a frame of n data bytes.
constexpr std::size_t frameLength(std::size_t n) { return 2 * n + 10; }

}  // namespace vantor
