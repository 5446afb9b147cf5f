// The exported functions over the current lists.

#include "toolchain/dorsel/dorsel.h"

#include "test_files.h"
#include "toolchain/common/error_codes.h"

#include <gtest/gtest.h>

using namespace toolchain;

class DorselExports : public ScratchFolder {};

TEST_F(DorselExports, HexListLifeCycle)
{
    ASSERT_EQ(HEXLIST_Create(), 0);
    String address("0000"), data("0201");
    EXPECT_EQ(HEXLIST_Insert(&address, &data), 0);
    // A refused pair leaves nothing behind: the file saved below holds only 02 01 from the first
    // call and FF from the char form.
    EXPECT_EQ(HEXLIST_Insert(&address, nullptr), ERR_INVALID_DATA);
    EXPECT_EQ(HEXLIST_Insert(const_cast<char *>("0002"), const_cast<char *>("FF")), 0);
    std::string file = path("a.hex");
    EXPECT_EQ(HEXLIST_Save(file.data(), 32), 0);
    EXPECT_EQ(HEXLIST_Save(nullptr, 32), ERR_FILE_NOT_FOUND);
    HEXLIST_Delete();
    HEXLIST_Delete();  // nothing to free
    // Three bytes from two inserts form one record. 03, 02, 01 and FF add up to 0x105, and the
    // checksum FB brings the low byte to zero.
    EXPECT_EQ(suite_test::fileBytes(file), std::optional<std::string>(":030000000201FFFB\r\n:00000001FF\r\n"));

    // A new list starts empty.
    ASSERT_EQ(HEXLIST_Create(), 0);
    EXPECT_EQ(HEXLIST_Save(file.data(), 32), 0);
    HEXLIST_Delete();
    EXPECT_EQ(suite_test::fileBytes(file), std::optional<std::string>(":00000001FF\r\n"));
}

namespace {
// Gathers what collect() receives. Being global, it keeps its text, so the test clears it before
// printing.
std::string g_screen;
void collect(const char *piece) { g_screen += piece; }
}  // namespace

TEST_F(DorselExports, ListingListThroughEveryInsertForm)
{
    ASSERT_EQ(LSTLIST_Create(), 0);
    int first = 1, second = 1, address = 0;
    // The last String holds a null text, so the form that takes String objects gets no heading,
    // like the nullptr in the pointer form.
    String object("74"), source("mov"), none;
    EXPECT_EQ(LSTLIST_Insert(&first, &second, &address, &object, &source, nullptr), 0);
    first = 2;
    EXPECT_EQ(LSTLIST_Insert(&first, &second, &address, object, source, none), 0);
    first = 3;
    EXPECT_EQ(LSTLIST_InsertMap(&first, &address), 0);
    std::string map = path("a.map");
    EXPECT_EQ(LSTLIST_SaveMap(map.data()), 0);
    g_screen.clear();
    // The callback travels as an unsigned long, so that type must be wide enough for a function
    // address.
    EXPECT_EQ(LSTLIST_PrintScreen(reinterpret_cast<unsigned long>(&collect), 16), 0);
    LSTLIST_Delete();
    EXPECT_EQ(suite_test::fileBytes(map),
              std::optional<std::string>("   00000        1\r\r\n   00000        2\r\r\n   00000        3\r\r\n"));
    // Two digits and 14 blanks fill the object column of 16; the source follows after one more
    // blank.
    EXPECT_NE(g_screen.find("       1   00000 74" + std::string(14, ' ') + " mov\r\n"), std::string::npos) << g_screen;
}
