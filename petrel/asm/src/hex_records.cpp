/*
 * Gathers bytes at consecutive addresses into records and passes each finished one to the sink as
 * text. Flush has to come before End, which does not write a pending record itself.
 */
#include "hex_records.h"

#include "isa51/hex_record.h"

#include <span>

namespace petrel {

void HexRecords::Reset()
{
    count_ = 0;
    endWritten_ = false;
}

void HexRecords::Add(std::uint16_t address, std::uint8_t byte, const Sink &sink)
{
    // With start_ 100H and count_ 2, address 102H joins the record, while 200H flushes it first.
    if (count_ > 0 && address != static_cast<std::uint16_t>(start_ + count_))
        Flush(sink);
    if (count_ == 0)
        start_ = address;
    bytes_[count_++] = byte;
    // A record never runs past FFFFH into address 0.
    if (count_ == 16 || address == 0xFFFF)
        Flush(sink);
}

void HexRecords::Flush(const Sink &sink)
{
    if (count_ == 0)
        return;
    sink(isa51::hexRecord(start_, isa51::HexData, std::span<const std::uint8_t>(bytes_, count_)) + "\r\n");
    count_ = 0;
}

void HexRecords::End(const Sink &sink)
{
    if (endWritten_)
        return;
    sink(isa51::hexRecord(0, isa51::HexEnd, {}) + "\r\n");
    endWritten_ = true;
}

}  // namespace petrel
