// The two record forms of the board link, as pure functions.
//
// To the board: Intel HEX data records ":" LL AAAA "00" DD... CC CR LF,
// upper-case digits, at most 64 data bytes.
//
// From the board's monitor: ":" LL AAAA TT DD... CC, ended by LF (a CR
// before it is allowed). Type 1 carries LL bytes of internal RAM from
// address AAAA; type 4 a register report: PC low, PC high, IE, ACC, SP,
// PSW, B, DPL, DPH. A record is accepted only when every digit is a hex
// digit, the frame holds exactly the bytes its count announces, the sum of
// all bytes is 0 modulo 256, and its type is 1 or 4.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace petrel {

constexpr int kMaxRecordBytes = 64;

// The data record of the bytes at the address (at most kMaxRecordBytes).
std::string BuildDataRecord(std::uint16_t address, std::span<const std::uint8_t> bytes);

struct MonitorRecord {
    static constexpr int kMemory = 1;
    static constexpr int kRegisters = 4;

    int type = 0;
    std::uint16_t address = 0;
    std::vector<std::uint8_t> data;
};

// Nothing when the frame is not an acceptable record.
std::optional<MonitorRecord> ParseMonitorRecord(std::string_view frame);

// The reply to a frame: ACK when accepted, NAK otherwise.
constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kNak = 0x15;

}  // namespace petrel
