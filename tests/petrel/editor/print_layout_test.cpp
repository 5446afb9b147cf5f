/*
 * Checks the two calculations behind a printed source, the text of the header line and the split
 * of the lines into pages, by calling them directly with no printer or window. Each case pairs the
 * arguments with the exact result. Page sizes are in pixels, so the margins depend on the
 * resolution given with them.
 */
#include "petrel/editor/print_layout.h"

#include <gtest/gtest.h>

using namespace petrel;

namespace {

TEST(PrintHeader, NameBlanksToEightyOneCharactersThenThePage)
{
    struct Case {
        std::string path;
        std::string title;
        int page;
        std::string header;
    };
    // 11 characters and 57 p's make 68; with 7 blanks and the 6 of "Page 3" that is 81. One
    // character more and the title is printed instead.
    const std::string path68 = "/home/user/" + std::string(57, 'p');
    const std::string path69 = path68 + "q";
    const Case cases[] = {
        {"/src/blink.a51", "blink.a51", 1, "/src/blink.a51" + std::string(61, ' ') + "Page 1"},
        {"/src/blink.a51", "blink.a51", 12, "/src/blink.a51" + std::string(60, ' ') + "Page 12"},
        {path68, "p.a51", 3, path68 + std::string(7, ' ') + "Page 3"},
        // A longer path gives way to the title.
        {path69, "long.a51", 3, "long.a51" + std::string(67, ' ') + "Page 3"},
        // No blanks when the texts fill the line.
        {path68, "p.a51", 123456789, path68 + "Page 123456789"},
        {"", "Untitled", 2, std::string(75, ' ') + "Page 2"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(printHeader(c.path, c.title, c.page), c.header) << c.path;
        // The nine-digit page number makes 68 + 14 = 82 characters, so the fixed width is checked
        // for short numbers only.
        if (c.page < 1000) {
            EXPECT_EQ(c.header.size(), 81u);
        }
    }
}

TEST(PrintLayout, PagesMarginsAndLines)
{
    // A4 at 600 dpi: 4961 x 7016 pixels; a line 100 pixels high.
    const PrintPage a4{4961, 7016, 600, 0, 0};
    struct Case {
        int lines;
        PrintPage page;
        int linesPerPage, pageCount, leftMargin, rightMargin;
    };
    const Case cases[] = {
        {0, a4, 63, 1, 300, 300},
        {63, a4, 63, 1, 300, 300},
        {64, a4, 63, 2, 300, 300},
        {1000, a4, 63, 16, 300, 300},
        {10, {4961, 7016, 600, 400, 120}, 63, 1, 400, 300},
        // A page too small for the header still takes one line a page.
        {3, {1000, 500, 600, 0, 0}, 1, 3, 300, 300},
    };
    for (const Case &c : cases) {
        // 90 and 10 add up to the line's 100 pixels. At 63 lines a page, 1000 lines need 16 pages;
        // 0 lines still get one.
        const PrintLayout layout = layoutPages(c.lines, 90, 10, c.page);
        EXPECT_EQ(layout.lineHeight, 100);
        EXPECT_EQ(layout.linesPerPage, c.linesPerPage) << c.lines;
        EXPECT_EQ(layout.pageCount, c.pageCount) << c.lines;
        // The least margin is 300 pixels, half an inch at 600 dpi. The page's 400 on the left
        // exceeds that, its 120 on the right does not.
        EXPECT_EQ(layout.leftMargin, c.leftMargin) << c.lines;
        EXPECT_EQ(layout.rightMargin, c.rightMargin) << c.lines;
        EXPECT_EQ(layout.printableWidth, c.page.width - c.leftMargin - c.rightMargin) << c.lines;
    }
    const PrintLayout layout = layoutPages(1, 90, 10, a4);
    EXPECT_EQ(layout.headerTop(), 200);
    EXPECT_EQ(layout.ruleTop(), 350);
    EXPECT_EQ(layout.textTop(), 500);
}

}  // namespace
