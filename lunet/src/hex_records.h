#pragma once
// The records of an Intel-hex text as the monitor takes them: one byte per
// pair of hex digits, after a start byte that the sender chooses.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lunet {

// The sender's record buffer: a start byte and 79 bytes, that is up to 74
// data bytes with count, address, type and checksum.
constexpr std::size_t kMaxRecordBytes = 79;

struct BinaryRecord {
    std::vector<std::uint8_t> bytes;  // without the start byte
    std::size_t end = 0;              // text position after the record
};

struct HexRecordScan {
    std::vector<BinaryRecord> records;
    std::string error;  // empty when the text is good
    int errorLine = 0;  // 1-based line of the fault
};

// Each ':' begins a record that runs to the next ':' or the end; line ends
// and blanks are skipped, digits may be of either case. The whole text is
// bad, so nothing of it is sent, when a line holds digits before its ':'
// (else they would be glued to the record before), a record holds other
// than its count + 5 bytes or more than the buffer, a digit lacks its pair,
// or any other character stands in it.
HexRecordScan scanHexRecords(std::string_view text);

}  // namespace lunet
