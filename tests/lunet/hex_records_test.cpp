/*
 * Checks the scanner that turns the text of an Intel hex file into binary records. It either
 * returns the records in order, each with the text position where it ends, or returns an error
 * with its line number and no records at all. Callers can therefore rely on an empty error before
 * sending anything.
 */
#include "hex_records.h"

#include <gtest/gtest.h>

using namespace lunet;

namespace {
using Bytes = std::vector<std::uint8_t>;

std::vector<Bytes> bytesOf(const HexRecordScan &scan)
{
    std::vector<Bytes> out;
    for (const BinaryRecord &r : scan.records)
        out.push_back(r.bytes);
    return out;
}
}  // namespace

TEST(HexRecords, RecordsRunFromColonToColon)
{
    // Line ends before the first colon are skipped, and lowercase digits are read like uppercase
    // ones.
    const std::string text = "\r\n:0300100001027B6F\r\n:00000001ff\r\n";
    HexRecordScan scan = scanHexRecords(text);
    ASSERT_EQ(scan.error, "");
    EXPECT_EQ(bytesOf(scan),
              (std::vector<Bytes>{{0x03, 0x00, 0x10, 0x00, 0x01, 0x02, 0x7B, 0x6F}, {0x00, 0x00, 0x00, 0x01, 0xFF}}));
    // Each record ends where the next begins, the last at the end of the text.
    EXPECT_EQ(scan.records[0].end, text.find(":00000001"));
    // The final line end belongs to the last record, so progress measured by these positions
    // reaches the full length of the text.
    EXPECT_EQ(scan.records[1].end, text.size());
}

TEST(HexRecords, BlankTextHasNoRecords)
{
    HexRecordScan scan = scanHexRecords("\r\n \t\n");
    EXPECT_EQ(scan.error, "");
    EXPECT_TRUE(scan.records.empty());
}

TEST(HexRecords, TheLongestRecordFitsTheBuffer)
{
    // 74 data bytes: count, two address bytes, type, data, checksum = 79.
    std::string record = ":4A000000" + std::string(148, '0') + "B6";
    // 0x4A is 74 and 0x100 - 0x4A = 0xB6, so this record is valid in full and sits exactly on the
    // limit.
    HexRecordScan scan = scanHexRecords(record);
    ASSERT_EQ(scan.error, "");
    EXPECT_EQ(scan.records[0].bytes.size(), kMaxRecordBytes);
}

TEST(HexRecords, BadTextIsRefusedWhole)
{
    // Line numbers start at 1, and a lone CR, a lone LF or a CR LF pair each count as one line
    // end. A digit left over before the next colon, line end or end of text is unpaired: ":000:"
    // has one pair and one stray digit. A lone ':' has no count byte and is reported as a length
    // mismatch.
    const struct {
        std::string text;
        std::string error;
        int line;
    } cases[] = {
        {":00000001FF\r\n:4B000000" + std::string(150, '0') + "B5", "Hex record too long", 2},
        {"0300100001027B6F", "Hex record without ':'", 1},
        {"\r\n12:00000001FF", "Hex record without ':'", 2},
        {":0300100001027B6F\r\n02001300AA55EC\r\n:00000001FF\r\n", "Hex record without ':'", 2},
        {":0300100001027B6F\r02001300AA55EC\r:00000001FF\r", "Hex record without ':'", 2},
        {":0300100001027B6F\n:0200130000AA55EC\n:00000001FF\n", "Hex record length does not match its count", 2},
        {":0300100001027B6F\n:00000001FF\n:02001300AAEC\n", "Hex record length does not match its count", 3},
        {":0300100001027B6F\n:\n:00000001FF\n", "Hex record length does not match its count", 2},
        {":0000001FF", "Hex digit without its pair", 1},
        {":000:00000001FF", "Hex digit without its pair", 1},
        {":00000001F\n:00000001FF", "Hex digit without its pair", 1},
        {":00000001FF\x1A", "Invalid character in hex file", 1},
        {":00000001FG", "Invalid character in hex file", 1},
    };
    for (const auto &c : cases) {
        HexRecordScan scan = scanHexRecords(c.text);
        EXPECT_EQ(scan.error, c.error) << c.text;
        EXPECT_EQ(scan.errorLine, c.line) << c.text;
        // Good records ahead of the fault are dropped as well, even when the first line is already
        // a complete end record.
        EXPECT_TRUE(scan.records.empty()) << c.text;
    }
}
