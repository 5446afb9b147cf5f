/*
 * Cuts a download's byte stream into binary records and applies them to memory. feed only finds
 * where a record ends, from its count byte; applyRecord does the checking, and writes nothing
 * unless the whole record passes.
 */
#include "record_reader.h"

#include <algorithm>
#include <numeric>

namespace testtools {

namespace {
constexpr std::size_t kRecordOverhead = 5;  // count, address (2), type, checksum
}

RecordReader::Result RecordReader::feed(std::uint8_t byte)
{
    if (!inRecord_) {
        if (byte == ':' || byte == '=') {
            inRecord_ = true;
            // Cleared at the next start byte, not at completion, so record() stays readable in
            // between.
            bytes_.clear();
        }
        return byte == '\r' ? Result::End : Result::Nothing;
    }
    bytes_.push_back(byte);
    // The first byte is the data count: a count of 2 makes a record of 7 bytes.
    if (bytes_.size() < kRecordOverhead + bytes_.front())
        return Result::Nothing;
    inRecord_ = false;
    return Result::Record;
}

RecordOutcome applyRecord(std::span<const std::uint8_t> record, std::span<std::uint8_t> memory)
{
    if (record.size() < kRecordOverhead || record.size() != kRecordOverhead + record[0])
        return RecordOutcome::Refused;
    // The checksum brings the sum to a multiple of 256: 01 00 10 00 22 adds up to 33H, so CDH must
    // follow.
    const unsigned sum = std::accumulate(record.begin(), record.end(), 0u);
    if ((sum & 0xFF) != 0)
        return RecordOutcome::Refused;
    const std::size_t address = static_cast<std::size_t>(record[1] << 8 | record[2]);
    switch (record[3]) {
    case 0x00:
        if (address + record[0] > memory.size())
            return RecordOutcome::Refused;
        std::copy_n(record.begin() + 4, record[0], memory.begin() + static_cast<std::ptrdiff_t>(address));
        return RecordOutcome::Data;
    case 0x01: return RecordOutcome::EndOfFile;
    default: return RecordOutcome::Refused;
    }
}

}  // namespace testtools
