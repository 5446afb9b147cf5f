/*
 * Fills ListingLists through insert(), whose arguments may be null, and compares the listing, map
 * and screen output made from the nodes. formatListing() and formatMap() return text, which save()
 * and saveMap() write with LF turned into CR LF; printScreen() hands its pieces to a callback
 * instead. The caller gives the width of the object column, and digits beyond it go to
 * continuation lines.
 */
#include "listing_list.h"

#include "test_files.h"
#include "toolchain/common/error_codes.h"

#include "platform/textfile.h"

#include <gtest/gtest.h>

using dorsel::ListingList;
using namespace toolchain;

namespace {
std::string blanks(std::size_t n) { return std::string(n, ' '); }
}  // namespace

TEST(ListingList, EntryLineColumns)
{
    ListingList list;
    int first = 12, second = 10, address = 0x100;
    ASSERT_EQ(list.insert(&first, &second, &address, "7401", "MOV A,#1", nullptr), 0);
    // Each number takes 8 columns, and the address 3 blanks and 5 hex digits. After a blank, 7401
    // is padded with 12 blanks to the width of 16.
    EXPECT_EQ(list.formatListing(16), "      12      10   00100 7401" + blanks(12) + " MOV A,#1\n");
}

TEST(ListingList, Layouts)
{
    struct Case {
        const char *name;
        int width;
        const char *object;
        const char *source;
        std::string line;
    };
    int first = 3;
    // The absent second number and address still take 8 columns each, so the object starts after
    // 25 characters, the indent of continuation lines.
    const std::string prefix = "       3" + blanks(8) + blanks(8) + " ";
    // The source stays on the first line when the object runs on. With width 15 the 14 digits get
    // no padding, and width 60 counts as 44, so AB is followed by 42 blanks.
    const Case cases[] = {
        {"no object", 16, nullptr, "x", prefix + blanks(16) + " x\n"},
        {"no source", 16, "AB", nullptr, prefix + "AB" + blanks(14) + "\n"},
        {"object fills the column", 16, "0123456789ABCDEF", nullptr, prefix + "0123456789ABCDEF\n"},
        {"odd width: too long to pad", 15, "0123456789ABCD", "s", prefix + "0123456789ABCD s\n"},
        {"continuation lines", 16, "00112233445566778899AABBCCDDEEFF0011223344556677", "db",
         prefix + "0011223344556677 db\n" + blanks(25) + "8899AABBCCDDEEFF\n" + blanks(25) + "0011223344556677\n"},
        {"width above the blank run is cut to 44", 60, "AB", nullptr, prefix + "AB" + blanks(42) + "\n"},
    };
    for (const auto &c : cases) {
        ListingList list;
        ASSERT_EQ(list.insert(&first, nullptr, nullptr, c.object, c.source, nullptr), 0);
        EXPECT_EQ(list.formatListing(c.width), c.line) << c.name;
    }
}

TEST(ListingList, FortyDigitsGiveTwoContinuationLines)
{
    ListingList list;
    int first = 1;
    std::string object(40, 'A');
    list.insert(&first, nullptr, nullptr, object.c_str(), nullptr, nullptr);
    auto lines = platform::splitLines(list.formatListing(16));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], blanks(25) + std::string(16, 'A'));
    EXPECT_EQ(lines[2], blanks(25) + std::string(8, 'A'));
}

TEST(ListingList, HeadingLines)
{
    ListingList list;
    int zero = 0, seven = 7;
    list.insert(nullptr, nullptr, nullptr, nullptr, nullptr, "C:\\p\\a.xsf");
    list.insert(&seven, nullptr, nullptr, nullptr, "src", "H");
    list.insert(&zero, nullptr, nullptr, nullptr, nullptr, "Z");
    // A heading replaces the columns: the 7 and the source follow it, each after one blank, while
    // a missing or zero number is left out.
    EXPECT_EQ(list.formatListing(16), "C:\\p\\a.xsf \nH 7 src\nZ \n");
}

TEST(ListingList, InsertRefusals)
{
    ListingList list;
    int first = 1, bad = 0x100000, negative = -1;
    EXPECT_EQ(list.insert(&first, nullptr, nullptr, "bad opcode", nullptr, nullptr), ERR_INVALID_DATA);
    EXPECT_EQ(list.insert(&first, nullptr, nullptr, "ABC", nullptr, nullptr), ERR_INVALID_DATA);
    // An address must fit five hex digits, and 0x100000 is the first value that does not.
    EXPECT_EQ(list.insert(&first, nullptr, &bad, nullptr, nullptr, nullptr), ERR_INVALID_ADDRESS);
    EXPECT_EQ(list.insert(&first, nullptr, &negative, nullptr, nullptr, nullptr), ERR_INVALID_ADDRESS);
    // An insert with nothing in it succeeds but stores no node.
    EXPECT_EQ(list.insert(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_TRUE(list.nodes().empty());
    EXPECT_EQ(list.insert(&first, nullptr, nullptr, "ab", nullptr, nullptr), 0);
    EXPECT_EQ(list.nodes()[0].object, "AB");
}

TEST(ListingList, MapLinesEndCrCrLfInTheFile)
{
    ListingList list;
    int five = 5, six = 6, address = 0x10;
    list.insert(&five, nullptr, &address, nullptr, nullptr, nullptr);
    list.insert(&six, nullptr, nullptr, nullptr, nullptr, nullptr);
    list.insert(nullptr, nullptr, &address, nullptr, nullptr, nullptr);
    // A missing address leaves 9 blanks, its 8 columns and the separator, so the numbers stay
    // aligned. The CR LF is already in this text, which is why a saved map has CR CR LF.
    EXPECT_EQ(list.formatMap(), "   00010        5\r\n" + blanks(9) + "       6\r\n   00010 \r\n");
}

TEST(ListingList, PrintScreenPieces)
{
    ListingList list;
    int first = 2, second = 9, address = 0x20, minus = -1;
    list.insert(&first, &second, &address, "0102030405", "nop", nullptr);
    list.insert(&minus, nullptr, nullptr, nullptr, nullptr, "Head");
    std::vector<std::string> pieces;
    list.printScreen([&](const std::string &p) { pieces.push_back(p); }, 4);
    // The screen form leaves out the second number, 9, so continuation pieces are indented by 17
    // and not 25. Width 4 splits the five bytes into 0102, 0304 and 05. Unlike a zero in the
    // listing, the heading's number -1 is printed.
    const std::vector<std::string> expected = {
        "       2", "   00020", " 0102", " nop\r\n", blanks(17), "0304\r\n",
        blanks(17), "05\r\n",   "Head ", "-1 ",      "\r\n",
    };
    EXPECT_EQ(pieces, expected);
}

class ListingFiles : public ScratchFolder {};

TEST_F(ListingFiles, SaveAndSaveMapWriteTextModeFiles)
{
    ListingList list;
    int first = 5, address = 0x10;
    list.insert(&first, nullptr, &address, "00", "nop", nullptr);
    ASSERT_EQ(list.save(path("a.lst").c_str(), 16), 0);
    ASSERT_EQ(list.saveMap(path("a.map").c_str()), 0);
    EXPECT_EQ(suite_test::fileBytes(path("a.lst")),
              std::optional<std::string>("       5" + blanks(8) + "   00010 00" + blanks(14) + " nop\r\n"));
    EXPECT_EQ(suite_test::fileBytes(path("a.map")), std::optional<std::string>("   00010        5\r\r\n"));
    EXPECT_EQ(list.save(path("no/a.lst").c_str(), 16), ERR_CREATE_FILE);
    EXPECT_EQ(list.saveMap(nullptr), ERR_FILE_NOT_FOUND);
}
