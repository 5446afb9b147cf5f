/*
 * Builds the data records sent to the board and checks the records it sends back. After the colon
 * a frame holds hex pairs for count, two address bytes, type, data and checksum. Parsing yields a
 * whole record or nothing.
 */
#include "petrel/link/records.h"

#include "isa51/hex_record.h"

#include <algorithm>

namespace petrel {

namespace {

// The byte of two hex digits at the position; -1 when either is no digit
// or the frame ends first.
int byteAt(std::string_view frame, std::size_t at)
{
    if (at + 2 > frame.size())
        return -1;
    const int high = isa51::hexDigitValue(frame[at]);
    const int low = isa51::hexDigitValue(frame[at + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

}  // namespace

std::string BuildDataRecord(std::uint16_t address, std::span<const std::uint8_t> bytes)
{
    // Bytes beyond kMaxRecordBytes are left out, so the caller has to split longer data.
    const std::size_t count = std::min<std::size_t>(bytes.size(), kMaxRecordBytes);
    return isa51::hexRecord(address, isa51::HexData, bytes.first(count)) + "\r\n";
}

std::optional<MonitorRecord> ParseMonitorRecord(std::string_view frame)
{
    // The line end is not part of the record.
    while (!frame.empty() && (frame.back() == '\n' || frame.back() == '\r'))
        frame.remove_suffix(1);
    if (frame.empty() || frame[0] != ':')
        return std::nullopt;
    const int count = byteAt(frame, 1);
    // The colon, eight header digits and two checksum digits make 11 characters; a count of 3
    // therefore needs exactly 17. This also keeps the reads below inside the frame.
    if (count < 0 || frame.size() != 11 + 2 * static_cast<std::size_t>(count))
        return std::nullopt;
    unsigned sum = 0;
    for (std::size_t at = 1; at < frame.size(); at += 2) {
        const int value = byteAt(frame, at);
        if (value < 0)
            return std::nullopt;
        sum += static_cast<unsigned>(value);
    }
    // The checksum brings the sum of all bytes to a multiple of 256: 02, 10 and 34 in hex add up
    // to 46 and need BA.
    if ((sum & 0xFF) != 0)
        return std::nullopt;
    MonitorRecord record;
    record.type = byteAt(frame, 7);
    if (record.type != MonitorRecord::kMemory && record.type != MonitorRecord::kRegisters)
        return std::nullopt;
    record.address = static_cast<std::uint16_t>(byteAt(frame, 3) * 256 + byteAt(frame, 5));
    for (int i = 0; i < count; ++i)
        record.data.push_back(static_cast<std::uint8_t>(byteAt(frame, 9 + 2 * static_cast<std::size_t>(i))));
    return record;
}

}  // namespace petrel
