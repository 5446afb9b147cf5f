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
    std::string error;        // empty when the text is good
    std::size_t errorAt = 0;  // position of the offending character
};

// Each ':' begins a record that runs to the next ':' or the end; line ends
// and blanks are skipped, digits may be of either case. A record longer than
// the buffer, digits before the first ':', a digit without its pair or any
// other character makes the whole text bad, so nothing of it is sent.
HexRecordScan scanHexRecords(std::string_view text);

}  // namespace lunet
