#pragma once
// The test board's side of a hex download: after "D" CR each record comes
// as a start byte (':' or '=') and its bytes (count, address high and low,
// type, data, checksum); a CR where a record would start ends the download.

#include <cstdint>
#include <span>
#include <vector>

namespace testtools {

class RecordReader {
public:
    enum class Result { Nothing, Record, End };
    Result feed(std::uint8_t byte);
    // The bytes of the record just completed.
    const std::vector<std::uint8_t> &record() const { return bytes_; }

private:
    bool inRecord_ = false;
    std::vector<std::uint8_t> bytes_;
};

enum class RecordOutcome { Data, EndOfFile, Refused };

// Checks a record (checksum, type, room) and stores its data in memory
// (64 KB). Types other than data and end of file are refused, as is data
// past FFFFH.
RecordOutcome applyRecord(std::span<const std::uint8_t> record, std::span<std::uint8_t> memory);

}  // namespace testtools
