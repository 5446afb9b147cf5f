/*
 * Turns Intel HEX text into a flat 64 KB memory image, and turns error codes into short messages.
 * The parser walks the text line by line, has each non-blank line decoded and checked as a whole,
 * then acts on the record's type. Data records fill a zeroed buffer at the current base plus their
 * own offset, so the result depends on record order. The buffer reaches the caller only when an
 * end record is met; a failure before that returns an error and the line number instead.
 */
#include "core51/intel_hex.h"

#include "isa51/hex_record.h"

#include <algorithm>
#include <optional>

namespace core51 {

namespace {

constexpr std::uint32_t kImageSize = 0x10000;

std::optional<std::uint8_t> hexPair(char high, char low)
{
    const int h = isa51::hexDigitValue(high), l = isa51::hexDigitValue(low);
    if (h < 0 || l < 0)
        return std::nullopt;
    return static_cast<std::uint8_t>(h * 16 + l);
}

std::string_view trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// One record's bytes (count, address, type, data, checksum) from ":...".
struct Record {
    HexError error = HexError::None;
    std::vector<std::uint8_t> bytes;
};

// Checks run from cheap to costly: shape, hex digits, declared length, then checksum. Callers may
// index the header and the declared data bytes without further tests once the error is None.
Record decode(std::string_view line)
{
    Record r;
    // Eleven characters are the colon plus five bytes, the shortest record with no data. The total
    // must be odd, which also keeps line[k + 1] in range below.
    if (line.size() < 11 || line[0] != ':' || line.size() % 2 == 0) {
        r.error = HexError::Malformed;
        return r;
    }
    for (std::size_t k = 1; k < line.size(); k += 2) {
        const auto byte = hexPair(line[k], line[k + 1]);
        if (!byte) {
            r.error = HexError::Malformed;
            return r;
        }
        r.bytes.push_back(*byte);
    }
    // The 5 covers count, two address bytes, type and checksum, so a count of 16 needs 21 bytes.
    if (r.bytes.size() != r.bytes[0] + 5u) {
        r.error = HexError::Malformed;
        return r;
    }
    // The stored checksum is included, so a good record sums to 0 modulo 256: 00 00 00 01 FF gives
    // 256, which wraps to 0.
    std::uint8_t sum = 0;
    for (std::uint8_t b : r.bytes)
        sum = static_cast<std::uint8_t>(sum + b);
    if (sum != 0)
        r.error = HexError::BadChecksum;
    return r;
}

}  // namespace

HexImage parseIntelHex(std::string_view text)
{
    HexImage image;
    std::vector<std::uint8_t> bytes(kImageSize, 0);
    // Stays in force across data records until another base record replaces it.
    std::uint32_t base = 0;
    const auto refuse = [&image](HexError error, int line) {
        image.error = error;
        image.line = line;
        return image;
    };
    int lineNumber = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        const std::string_view line = trimmed(text.substr(at, end - at));
        at = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);  // CR LF, LF or a lone CR
        // Blank lines are counted too, so reported numbers match the text.
        ++lineNumber;
        if (line.empty())
            continue;
        const Record record = decode(line);
        if (record.error != HexError::None)
            return refuse(record.error, lineNumber);
        const std::uint8_t count = record.bytes[0];
        const std::uint32_t offset = (record.bytes[1] << 8) | record.bytes[2];
        const std::uint8_t *data = record.bytes.data() + 4;
        switch (record.bytes[3]) {
        case 0x00:
            // Compared without adding to the base, which may be near 2^32.
            if (base > kImageSize || offset + count > kImageSize - base)
                return refuse(HexError::PastEnd, lineNumber);
            for (std::uint32_t k = 0; k < count; ++k)
                bytes[base + offset + k] = data[k];
            break;
        // Anything after the end record is ignored.
        case 0x01: image.bytes = std::move(bytes); return image;
        case 0x02:
        case 0x04:
            if (count != 2)
                return refuse(HexError::Malformed, lineNumber);
            // Type 0x02 scales by 16 and type 0x04 by 65536, so 0x1000 and 0x0001 both give base
            // 0x10000. The cast comes before the shift to keep it unsigned.
            base = static_cast<std::uint32_t>((data[0] << 8) | data[1]) << (record.bytes[3] == 0x02 ? 4 : 16);
            break;
        case 0x03:
        case 0x05:
            if (count != 4)
                return refuse(HexError::Malformed, lineNumber);
            // Only the length is checked; the four data bytes have no effect on the image.
            break;
        default: return refuse(HexError::BadRecordType, lineNumber);
        }
    }
    return refuse(HexError::NoEndRecord, lineNumber);
}

const char *hexErrorText(HexError error)
{
    switch (error) {
    case HexError::None: return "loaded";
    case HexError::Unreadable: return "cannot be read";
    case HexError::Malformed: return "malformed record";
    case HexError::BadChecksum: return "checksum mismatch";
    case HexError::BadRecordType: return "unknown record type";
    case HexError::PastEnd: return "data beyond 64 KB";
    case HexError::NoEndRecord: return "no end record";
    }
    return "unknown error";
}

}  // namespace core51
