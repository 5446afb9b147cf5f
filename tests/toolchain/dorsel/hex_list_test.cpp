/*
 * Builds hex lists pair by pair and compares the records they produce, in memory and as files.
 * insert() checks an address and its data, stores a node and tracks the covered ranges; it can
 * report an overlap or a full range table although the node was stored. format() writes nodes in
 * the order of insertion, joins contiguous ones, cuts them into records and adds segment records,
 * and save() writes such text with CR LF line ends. The last test hands saved files to srec_cat
 * and compares the image.
 */
#include "hex_list.h"

#include "hex_digits.h"
#include "test_files.h"
#include "toolchain/common/error_codes.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>

using dorsel::HexList;
using namespace toolchain;

namespace {

// Gives count bytes as upper-case hex digits, counting up from first and wrapping after FF:
// bytes(3, 0xFF) is FF0001.
std::string bytes(std::size_t count, int first = 0)
{
    std::string text;
    static const char hex[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < count; ++i) {
        int value = (first + static_cast<int>(i)) & 0xFF;
        text += hex[value >> 4];
        text += hex[value & 15];
    }
    return text;
}

std::string format(const HexList &list) { return HexList::format(list.nodes(), 32); }

}  // namespace

TEST(HexList, ContiguousPairsMergeIntoOneRecord)
{
    HexList list;
    EXPECT_EQ(list.insert("0000", "0201"), 0);
    EXPECT_EQ(list.insert("0002", "ff"), 0);
    ASSERT_EQ(list.ranges().size(), 1u);
    // The end of a range is the address of its last byte: three bytes from 0 end at 2.
    EXPECT_EQ(list.ranges()[0].end, 2u);
    EXPECT_EQ(format(list), ":030000000201FFFB\n:00000001FF\n");
}

TEST(HexList, LongRunsAreCutIntoRecordsOfTheGivenLength)
{
    HexList list;
    ASSERT_EQ(list.insert("0100", bytes(40).c_str()), 0);
    // Of the 40 bytes, 32 (hex 20) fill the first record and 8 the second, whose address moves on
    // to 0120.
    EXPECT_EQ(format(list),
              ":20010000000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1FEF\n"
              ":080120002021222324252627BB\n"
              ":00000001FF\n");
}

TEST(HexList, InsertResults)
{
    struct Case {
        const char *address;
        std::optional<std::string> data;
        int result;
        std::size_t nodesAfter;
    };
    // Each row inserts after a first pair of 0x100 bytes at 0000.
    const Case cases[] = {
        {"0100", "AA", 0, 2},                  // extends the range
        {"0080", "AA", ERR_RANGE_OVERLAP, 2},  // inside: still stored
        {"00F0", bytes(32), ERR_RANGE_OVERLAP, 2},
        {"0200", "AA", 0, 2},   // a new range
        {nullptr, "AA", 0, 2},  // continues at 0100
        {"12X4", "AA", ERR_INVALID_ADDRESS, 1},
        {"0200", "ABC", ERR_INVALID_DATA, 1},
        {"0200", "0G", ERR_INVALID_DATA, 1},
        {"0200", "", ERR_INVALID_DATA, 1},
        {"0200", std::nullopt, ERR_INVALID_DATA, 1},
    };
    for (const auto &c : cases) {
        HexList list;
        // These 256 bytes cover 0000 to 00FF, so 32 bytes at 00F0 overlap the last 16 of them. An
        // overlap still raises the node count to 2, while a bad address or bad data leaves it at
        // 1.
        ASSERT_EQ(list.insert("0000", bytes(256).c_str()), 0);
        EXPECT_EQ(list.insert(c.address, c.data ? c.data->c_str() : nullptr), c.result)
            << (c.address ? c.address : "-") << " " << c.data.value_or("-");
        EXPECT_EQ(list.nodes().size(), c.nodesAfter);
    }
}

TEST(HexList, AddressTextIsCutToFiveDigitsAndUpperCased)
{
    HexList list;
    ASSERT_EQ(list.insert("00abcd", "01"), 0);  // "00abc"
    ASSERT_EQ(list.insert("ab", "02"), 0);
    EXPECT_EQ(list.nodes()[0].addressText, "00ABC");
    EXPECT_EQ(list.nodes()[0].address, 0xABCu);
    // A short address is filled with zeros on the left to five digits.
    EXPECT_EQ(list.nodes()[1].addressText, "000AB");
}

TEST(HexList, OddDataAsFirstPairIsRefused)
{
    HexList list;
    EXPECT_EQ(list.insert("0000", "ABC"), ERR_INVALID_DATA);
    EXPECT_TRUE(list.nodes().empty());
}

TEST(HexList, OverlappingDataAreWrittenAsInserted)
{
    HexList list;
    list.insert("0000", "0102");
    EXPECT_EQ(list.insert("0001", "FF"), ERR_RANGE_OVERLAP);
    // Neither pair gives way: address 0001 appears in both records, and a reader that applies them
    // in order ends up with FF.
    EXPECT_EQ(format(list), ":020000000102FB\n:01000100FFFF\n:00000001FF\n");
}

TEST(HexList, ThousandthRangeIsNotRecordedButStillSaved)
{
    // Single bytes four addresses apart never touch, so 999 of them make 999 ranges and fill the
    // table.
    HexList list;
    for (int i = 0; i < 999; ++i)
        ASSERT_EQ(list.insert(dorsel::hexText(static_cast<std::uint32_t>(i * 4), 5).c_str(), "AA"), 0) << i;
    EXPECT_EQ(list.insert("10000", "BB"), ERR_RANGE_TABLE_FULL);
    EXPECT_EQ(list.ranges().size(), 999u);
    EXPECT_EQ(list.nodes().size(), 1000u);
    std::string text = format(list);
    EXPECT_NE(text.find(":01000000BB44\n"), std::string::npos);
    // A pair that extends a stored range still succeeds when the table is full.
    EXPECT_EQ(list.insert("00001", "CC"), 0);
}

TEST(HexList, SegmentRecordsAroundSixtyFourKilobytes)
{
    struct Case {
        const char *name;
        std::vector<std::pair<const char *, std::string>> pairs;
        std::string file;
    };
    // A segment record carries the address divided by 16, so 10000 is written as 1000. The run
    // from 0FFF8 has eight bytes left before the boundary and is split there, as a record's four
    // address digits start again at 0000. Going back below the boundary takes another segment
    // record, with 0000.
    const Case cases[] = {
        {"first pair in segment 1", {{"10000", "AA"}}, ":020000021000EC\n:01000000AA55\n:00000001FF\n"},
        {"run across the segment end",
         {{"0FFF8", bytes(16)}},
         ":08FFF8000001020304050607E5\n:020000021000EC\n:0800000008090A0B0C0D0E0F9C\n:00000001FF\n"},
        {"back to segment 0",
         {{"10000", "AA"}, {"00010", "BB"}},
         ":020000021000EC\n:01000000AA55\n:020000020000FC\n:01001000BB34\n:00000001FF\n"},
    };
    for (const auto &c : cases) {
        HexList list;
        for (const auto &[address, data] : c.pairs)
            list.insert(address, data.c_str());
        EXPECT_EQ(format(list).substr(0, c.file.size()), c.file) << c.name;
    }
}

class HexListFiles : public ScratchFolder {};

TEST_F(HexListFiles, SaveWritesCrLfAndRefusesMissingFolders)
{
    HexList list;
    list.insert("0000", "0201");
    ASSERT_EQ(list.save(path("a.hex").c_str(), 32), 0);
    EXPECT_EQ(suite_test::fileBytes(path("a.hex")), std::optional<std::string>(":020000000201FB\r\n:00000001FF\r\n"));
    EXPECT_EQ(list.save(path("missing/a.hex").c_str(), 32), ERR_CREATE_FILE);
    EXPECT_FALSE(std::filesystem::exists(path("missing")));
    EXPECT_EQ(list.save(nullptr, 32), ERR_FILE_NOT_FOUND);
}

// Every file the list writes is read by srec_cat without a warning and holds
// exactly the inserted image.
TEST_F(HexListFiles, ReferenceToolReadsTheImage)
{
    struct Case {
        std::vector<std::pair<const char *, std::string>> pairs;
    };
    const Case cases[] = {
        {{{"0000", bytes(100)}, {nullptr, bytes(7, 0x40)}, {"0200", bytes(33, 9)}}},
        {{{"0FFF0", bytes(64, 3)}, {"20000", bytes(3)}}},
        {{{"0005", bytes(64, 0x80)}, {"7FF0", bytes(1)}}},
    };
    int index = 0;
    for (const auto &c : cases) {
        HexList list;
        std::string expected;
        // Follows the end of the last pair, as the list does for a null address: 100 bytes from 0
        // put the next pair at 0x64.
        std::uint32_t next = 0;
        for (const auto &[address, data] : c.pairs) {
            list.insert(address, data.c_str());
            std::uint32_t at = address ? dorsel::hexValue(address) : next;
            next = at + static_cast<std::uint32_t>(data.size() / 2);
            // Gaps between pairs are expected as zero bytes in the binary output. The image only
            // grows, so a pair at a lower address would not cut it short.
            if (expected.size() < next)
                expected.resize(next, '\0');
            for (std::size_t i = 0; i < data.size(); i += 2)
                expected[at + i / 2] = static_cast<char>(dorsel::hexValue(data.substr(i, 2)));
        }
        std::string name = path("case" + std::to_string(index++));
        ASSERT_EQ(list.save((name + ".hex").c_str(), 32), 0);
        // Both output streams go to the log, so a warning shows up there even when the exit status
        // is 0.
        std::string command = std::string(SUITE_TOOL_SREC_CAT) + " " + name + ".hex -intel -o " + name +
            ".bin -binary > " + name + ".log 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(suite_test::fileBytes(name + ".log").value_or("?"), "") << "srec_cat warned";
        EXPECT_EQ(suite_test::fileBytes(name + ".bin").value_or("?"), expected);
    }
}
