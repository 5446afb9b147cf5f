#include "hex_records.h"

#include "hex_digit.h"

namespace lunet {

namespace {
bool isSkipped(char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; }
}  // namespace

HexRecordScan scanHexRecords(std::string_view text)
{
    HexRecordScan scan;
    auto fail = [&scan](const char *why, std::size_t at) {
        scan.records.clear();
        scan.error = why;
        scan.errorAt = at;
        return scan;
    };
    BinaryRecord *record = nullptr;
    int high = -1;  // a first digit waiting for its pair
    std::size_t highAt = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ':') {
            if (high >= 0)
                return fail("Hex digit without its pair", highAt);
            if (record)
                record->end = i;
            record = &scan.records.emplace_back();
            continue;
        }
        if (isSkipped(c))
            continue;
        int value = hexDigitValue(c);
        if (value < 0)
            return fail("Invalid character in hex file", i);
        if (!record)
            return fail("Hex digits outside a record", i);
        if (high < 0) {
            high = value;
            highAt = i;
            continue;
        }
        if (record->bytes.size() == kMaxRecordBytes)
            return fail("Hex record too long", highAt);
        record->bytes.push_back(static_cast<std::uint8_t>(high * 16 + value));
        high = -1;
    }
    if (high >= 0)
        return fail("Hex digit without its pair", highAt);
    if (record)
        record->end = text.size();
    return scan;
}

}  // namespace lunet
