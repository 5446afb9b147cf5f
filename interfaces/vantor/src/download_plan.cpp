/*
 * Turns a hex file into records with plain 16-bit addresses, groups records into blocks, and
 * splits text into lines. boardRecords takes its lines from splitLines, parses them with
 * recordBytes and writes moved records back through recordText; a download passes the resulting
 * text to planHexBlocks. No state is kept between calls. The views from splitLines point into the
 * caller's text, which must outlive them.
 */
#include "download_plan.h"

#include "isa51/hex_record.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace vantor {

namespace {
constexpr std::size_t kBlocksPerFile = 10;
constexpr std::size_t kFewestRecords = 32;
constexpr std::size_t kMostRecords = 128;
constexpr std::uint64_t kCodeSize = 0x10000;

// The bytes of a whole, well-formed record (":" count address type data
// checksum, blanks around it), or nothing.
std::optional<std::vector<std::uint8_t>> recordBytes(std::string_view line)
{
    // One ':' plus digit pairs puts the last character an even distance from the first, so the
    // loop can read line[i + 1] without passing the end.
    const std::size_t first = line.find_first_not_of(" \t");
    const std::size_t last = line.find_last_not_of(" \t");
    if (first == std::string_view::npos || line[first] != ':' || (last - first) % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = first + 1; i < last; i += 2) {
        const int high = isa51::hexDigitValue(line[i]), low = isa51::hexDigitValue(line[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    std::uint8_t sum = 0;
    for (std::uint8_t b : bytes)
        sum = static_cast<std::uint8_t>(sum + b);
    // The size test comes first, so that bytes[0] exists. Count, two address bytes, type and
    // checksum make the five extra bytes; :00000001FF sums to 100H, which is 0 in eight bits.
    if (bytes.size() < 5 || bytes.size() != bytes[0] + 5u || sum != 0)
        return std::nullopt;
    return bytes;
}

std::string recordText(const std::vector<std::uint8_t> &bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text = ":";
    for (std::uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 0x0F];
    }
    return text;
}

}  // namespace

BoardHex boardRecords(std::string_view text)
{
    BoardHex out;
    std::uint64_t base = 0;
    int number = 0;
    bool ended = false;
    for (std::string_view line : splitLines(text)) {
        ++number;
        const std::size_t bodyEnd = line.find_first_of("\r\n");
        const std::string_view body = line.substr(0, bodyEnd);
        const std::string_view lineEnd = bodyEnd == std::string_view::npos ? std::string_view() : line.substr(bodyEnd);
        std::optional<std::vector<std::uint8_t>> bytes = ended ? std::nullopt : recordBytes(body);
        if (!bytes) {
            out.text += line;
            continue;
        }
        std::vector<std::uint8_t> &r = *bytes;
        const std::uint8_t count = r[0];
        switch (r[3]) {
        case 0x00: {
            const std::uint64_t address = base + ((r[1] << 8) | r[2]);
            // Data may end exactly at FFFFH: 10H bytes at FFF0H pass, 11H do not. The early return
            // leaves out.text cut short, so callers must look at lineBeyond first.
            if (address + count > kCodeSize) {
                out.lineBeyond = number;
                return out;
            }
            // With base 0 the line stays as it is. With base 1000H a record at 0234H moves to
            // 1234H, and its checksum is redone over the new address bytes.
            if (base != 0) {
                r[1] = static_cast<std::uint8_t>(address >> 8);
                r[2] = static_cast<std::uint8_t>(address);
                std::uint8_t sum = 0;
                for (std::size_t i = 0; i + 1 < r.size(); ++i)
                    sum = static_cast<std::uint8_t>(sum + r[i]);
                r.back() = static_cast<std::uint8_t>(-sum);
                out.text += recordText(r);
                out.text += lineEnd;
            } else {
                out.text += line;
            }
            break;
        }
        case 0x02:
        case 0x04:
            if (count == 2) {
                // A 02 value counts 16-byte paragraphs, a 04 value is the upper half of a 32-bit
                // address: 0100H gives 1000H from 02 but 1000000H from 04. The new base replaces
                // the old one.
                base = static_cast<std::uint64_t>((r[4] << 8) | r[5]) << (r[3] == 0x02 ? 4 : 16);
                break;
            }
            out.text += line;
            break;
        case 0x03:
        case 0x05:
            if (count != 4)
                out.text += line;
            break;
        case 0x01:
            ended = true;
            out.text += line;
            break;
        default: out.text += line;
        }
    }
    return out;
}

std::vector<HexBlock> planHexBlocks(std::string_view text)
{
    // Where each record after the first begins.
    std::vector<std::size_t> starts;
    for (std::size_t at = text.find(':'); at != std::string_view::npos; at = text.find(':', at + 1))
        starts.push_back(at);
    const std::size_t records = starts.size();
    if (records == 0)
        return {HexBlock{std::string(text), 0}};  // the link judges text without records
    starts.front() = 0;
    // A tenth of the records, rounded up and held within the limits: 1000 records go 100 to a
    // block, 100 records make blocks of 32, 32, 32 and 4, and 5000 make 40 blocks.
    const std::size_t perBlock =
        std::clamp((records + kBlocksPerFile - 1) / kBlocksPerFile, kFewestRecords, kMostRecords);
    std::vector<HexBlock> blocks;
    for (std::size_t first = 0; first < records; first += perBlock) {
        const std::size_t last = std::min(first + perBlock, records);
        const std::size_t end = last < records ? starts[last] : text.size();
        blocks.push_back({std::string(text.substr(starts[first], end - starts[first])), last - first});
    }
    return blocks;
}

std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string_view::npos) {
            end = text.size();
        } else {
            // compare stops at the end of the text, so a CR as the very last character counts as
            // one.
            end += text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        }
        lines.push_back(text.substr(begin, end - begin));
        begin = end;
    }
    return lines;
}

}  // namespace vantor
