/*
 * Collects address and data pairs and renders them as Intel-hex records. Inserting checks and
 * normalises a pair, appends it in call order and records the addresses it covers in a range
 * table, which serves just to report overlaps. Formatting walks the pairs in that same order,
 * unsorted, through a RecordWriter that joins adjoining pairs and cuts the run into records.
 */
#include "hex_list.h"

#include "hex_digits.h"
#include "toolchain/common/error_codes.h"

#include "isa51/hex_record.h"
#include "platform/textfile.h"

#include <algorithm>
#include <cstring>

namespace dorsel {

using namespace toolchain;

// Bad addresses and bad data are refused before anything changes. An overlap or a full range table
// is reported after the pair has been stored, so those codes do not mean the data were dropped.
int HexList::insert(const char *address, const char *data)
{
    if (data == nullptr)
        return ERR_INVALID_DATA;
    std::optional<std::string> addressText;
    if (address != nullptr) {
        // Five digits at most are read, so "1234567" counts as 12345 and a start address never
        // exceeds FFFFF.
        addressText = upper(std::string_view(address).substr(0, std::min<std::size_t>(std::strlen(address), 5)));
        if (!isHexText(*addressText))
            return ERR_INVALID_ADDRESS;
        // An empty address is treated like an absent one.
        if (addressText->empty())
            addressText.reset();
    }
    std::string bytes = upper(data);
    // Empty or odd data would leave a node no record can hold.
    if (!isHexText(bytes) || bytes.empty() || bytes.size() % 2 != 0)
        return ERR_INVALID_DATA;
    const auto count = static_cast<std::uint32_t>(bytes.size() / 2);

    if (nodes_.empty()) {
        std::uint32_t start = addressText ? hexValue(*addressText) : 0;
        nodes_.push_back({addressText, start, std::move(bytes)});
        // Ends are inclusive: four bytes at 100 hex cover 100 to 103.
        ranges_.assign(1, Range{start, start + count - 1});
        return 0;
    }

    const Node &last = nodes_.back();
    const std::uint32_t a =
        addressText ? hexValue(*addressText) : last.address + static_cast<std::uint32_t>(last.data.size() / 2);
    const std::uint32_t e = a + count - 1;
    int result = 0;
    for (const Range &r : ranges_) {
        if ((r.start <= a && a <= r.end) || (r.start <= e && e <= r.end)) {
            result = ERR_RANGE_OVERLAP;
            break;
        }
    }
    nodes_.push_back({hexText(a, 5), a, std::move(bytes)});

    // A range ending just below the new data grows instead of taking a new entry. Two bytes at 104
    // turn 100 to 103 into 100 to 105, so sequential inserts use one entry however many there are.
    auto extended = std::find_if(ranges_.begin(), ranges_.end(), [a](const Range &r) { return r.end + 1 == a; });
    if (extended != ranges_.end()) {
        extended->end = e;
        return result;
    }
    if (ranges_.size() >= MaxRanges)
        return ERR_RANGE_TABLE_FULL;
    ranges_.push_back({a, e});
    return result;
}

namespace {

// Holds back bytes in pending_, one unbroken run whose first byte belongs at pendingStart_.
// Records can thus span several nodes.
class RecordWriter {
public:
    RecordWriter(std::string &out, std::size_t recordLength) : out_(out), recordLength_(recordLength) {}

    // Appends the bytes of one node at address.
    void add(std::uint32_t address, const std::string &hexData)
    {
        // A gap or a step backwards ends the run, so what is pending must go out before the start
        // address changes.
        if (!pending_.empty() && address != pendingStart_ + pending_.size())
            flush(true);
        if (pending_.empty())
            pendingStart_ = address;
        for (std::size_t i = 0; i + 1 < hexData.size(); i += 2)
            pending_.push_back(static_cast<std::uint8_t>(hexValue(std::string_view(hexData).substr(i, 2))));
        flush(false);
    }

    // Writes full records, or everything when all is set. A record never
    // crosses the end of a 64-KB segment.
    void flush(bool all)
    {
        std::size_t done = 0;
        // Without all, a remainder of up to one full record waits, since the next node may adjoin
        // it. With length 16 and 20 bytes pending, 16 are written and 4 stay.
        while (pending_.size() - done > recordLength_ || (all && done < pending_.size())) {
            std::uint32_t start = pendingStart_ + static_cast<std::uint32_t>(done);
            std::uint32_t offset = start & 0xFFFF;
            // At 1FFFA with length 16 the offset is FFFA, leaving 6 bytes in the segment; the rest
            // follow at 20000 after a new segment record.
            std::size_t count = std::min<std::size_t>({recordLength_, pending_.size() - done, 0x10000 - offset});
            segment(start & ~0xFFFFu);
            record(offset, isa51::HexData, pending_.data() + done, count);
            done += count;
        }
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(done));
        pendingStart_ += static_cast<std::uint32_t>(done);
    }

    void end() { record(0, isa51::HexEnd, nullptr, 0); }

private:
    void segment(std::uint32_t base)
    {
        // The current segment starts as 0, so data below 64 KB need no segment record until a
        // higher segment has been used.
        if (base == segment_)
            return;
        segment_ = base;
        // The record holds the base divided by 16, high byte first: 20000 gives 2000, the bytes 20
        // and 00.
        std::uint8_t paragraph[2] = {static_cast<std::uint8_t>(base >> 12), static_cast<std::uint8_t>(base >> 4)};
        record(0, isa51::HexSegment, paragraph, 2);
    }

    void record(std::uint32_t offset, std::uint8_t type, const std::uint8_t *bytes, std::size_t count)
    {
        isa51::appendHexRecord(out_, static_cast<std::uint16_t>(offset), type, std::span(bytes, count));
        out_ += '\n';
    }

    std::string &out_;
    std::size_t recordLength_;
    std::vector<std::uint8_t> pending_;
    std::uint32_t pendingStart_ = 0;
    std::uint32_t segment_ = 0;
};

}  // namespace

std::string HexList::format(const std::vector<Node> &nodes, int recordLength)
{
    std::string out;
    // Records of 1 to 255 bytes are all the form can hold.
    RecordWriter writer(out, static_cast<std::size_t>(std::clamp(recordLength, 1, 255)));
    for (const Node &node : nodes)
        writer.add(node.address, node.data);
    writer.flush(true);
    writer.end();
    return out;
}

int HexList::save(const char *fileName, int recordLength) const
{
    if (fileName == nullptr)
        return ERR_FILE_NOT_FOUND;
    return platform::saveTextFile(fileName, format(nodes_, recordLength), platform::SaveSync::No) ==
            platform::FileError::None
        ? 0
        : ERR_CREATE_FILE;
}

}  // namespace dorsel
