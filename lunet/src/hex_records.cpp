/*
 * Turns Intel-hex text into byte records in one pass over the characters. A ':' closes the record
 * in hand and opens the next, and digits are joined two at a time into bytes. The first fault
 * drops every record collected so far and leaves only a message and its line, so a caller gets the
 * whole text or nothing.
 */
#include "hex_records.h"

#include "isa51/hex_record.h"

namespace lunet {

namespace {
bool isSkipped(char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; }
}  // namespace

HexRecordScan scanHexRecords(std::string_view text)
{
    HexRecordScan scan;
    auto fail = [&scan](const char *why, int line) {
        scan.records.clear();
        scan.error = why;
        scan.errorLine = line;
        return scan;
    };
    // Points into scan.records and is set anew at each ':', the one place where the vector grows,
    // so it does not dangle.
    BinaryRecord *record = nullptr;
    int recordLine = 0;
    int line = 1;
    bool colonOnLine = false;
    int high = -1;  // a first digit waiting for its pair
    int highLine = 0;
    // The record in hand is complete: it must hold its count + 5 bytes.
    auto complete = [&](std::size_t end) {
        if (!record)
            return true;
        record->end = end;
        // A count byte of 3 asks for 3 + 5 = 8 bytes: count, two of address, type, three of data,
        // checksum.
        return !record->bytes.empty() && record->bytes.size() == record->bytes[0] + 5u;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ':') {
            if (high >= 0)
                return fail("Hex digit without its pair", highLine);
            if (!complete(i))
                return fail("Hex record length does not match its count", recordLine);
            record = &scan.records.emplace_back();
            recordLine = line;
            colonOnLine = true;
            continue;
        }
        // CR LF counts as one line, at its LF; a lone CR counts too.
        if (c == '\n' || (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
            ++line;
            colonOnLine = false;
        }
        if (isSkipped(c))
            continue;
        int value = isa51::hexDigitValue(c);
        if (value < 0)
            return fail("Invalid character in hex file", line);
        // colonOnLine becomes true only where record is set, so past this check record is not
        // null.
        if (!colonOnLine)
            return fail("Hex record without ':'", line);
        if (high < 0) {
            high = value;
            highLine = line;
            continue;
        }
        if (record->bytes.size() == kMaxRecordBytes)
            return fail("Hex record too long", line);
        record->bytes.push_back(static_cast<std::uint8_t>(high * 16 + value));
        high = -1;
    }
    if (high >= 0)
        return fail("Hex digit without its pair", highLine);
    if (!complete(text.size()))
        return fail("Hex record length does not match its count", recordLine);
    return scan;
}

}  // namespace lunet
