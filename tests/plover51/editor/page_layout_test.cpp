/*
 * Turns a printer's page into a grid of columns and rows and splits lines of text over pages of
 * that grid. LayoutPage takes the margins, header and footer off the page, and PaginateLines uses
 * RowsOfLine's kind of wrapping to find where each page starts. Both must cope with pages too
 * small for any text, since pagination has to come to an end. SelectedLines settles which lines a
 * selection covers.
 */
#include "plover51/editor/page_layout.h"

#include <gtest/gtest.h>

using namespace plover51;

TEST(PageLayout, MarginsConvertByTheirOwnDirectionsResolution)
{
    // A page of 8 x 10 inches at 100 x 200 pixels per inch.
    const PrintDevice device{800, 2000, 100, 200};
    // Margins are in tenths of an inch. A margin of 5 is 5 * 100 / 10 = 50 pixels across but 5 *
    // 200 / 10 = 100 down, so mixing up the two resolutions shows.
    const struct {
        PrintMargins margins;
        int left, top, width, height;
    } cases[] = {
        {{0, 0, 0, 0}, 0, 0, 800, 2000},
        {{10, 0, 0, 0}, 100, 0, 700, 2000},
        {{5, 5, 5, 5}, 50, 100, 700, 1800},
        {{0, 10, 10, 10}, 0, 200, 700, 1600},
    };
    for (const auto &c : cases) {
        // The line height is 40 and the character width 10, in pixels.
        const PageLayout layout = LayoutPage(device, c.margins, 40, 10, false, false);
        EXPECT_EQ(layout.bodyLeft, c.left);
        EXPECT_EQ(layout.bodyTop, c.top);
        EXPECT_EQ(layout.bodyWidth, c.width);
        EXPECT_EQ(layout.bodyHeight, c.height);
        // The columns fit between the margins.
        EXPECT_EQ(layout.columns, c.width / 10);
        EXPECT_EQ(layout.rowsPerPage, c.height / 40);
    }
}

TEST(PageLayout, HeaderAndFooterTakeALineAndAHalf)
{
    const PrintDevice device{800, 1000, 100, 100};
    const PrintMargins none{0, 0, 0, 0};
    EXPECT_EQ(LayoutPage(device, none, 40, 10, false, false).rowsPerPage, 25);
    // 40 + 2 * 10 each.
    EXPECT_EQ(LayoutPage(device, none, 40, 10, true, false).rowsPerPage, 940 / 40);
    EXPECT_EQ(LayoutPage(device, none, 40, 10, true, true).rowsPerPage, 880 / 40);
    // However small the page: one column, one row.
    const PageLayout tiny = LayoutPage({5, 5, 100, 100}, {10, 10, 10, 10}, 40, 10, true, true);
    // Margins of 100 pixels on a page of 5 leave less than nothing, so both counts are held at 1.
    EXPECT_EQ(tiny.columns, 1);
    EXPECT_EQ(tiny.rowsPerPage, 1);
}

TEST(PageLayout, RowsOfALine)
{
    // Rows are rounded up, so 11 characters take 2 rows of 10, but an empty line still takes one.
    for (const auto &[length, rows] : {std::pair{0, 1}, {1, 1}, {10, 1}, {11, 2}, {20, 2}, {30, 3}, {31, 4}})
        EXPECT_EQ(RowsOfLine(length, 10), rows) << length;
}

TEST(PageLayout, PageStarts)
{
    // Ten columns, four rows a page.
    const struct {
        const char *what;
        std::vector<int> lengths;
        // Each start is a line and the row within it. The line of 95 characters needs 10 rows,
        // more than a page holds, so it starts a fresh page and continues at rows 4 and 8; the
        // last line fits after its two remaining rows.
        std::vector<PageStart> pages;
    } cases[] = {
        {"no lines: one empty page", {}, {{0, 0}}},
        {"a page exactly full", {1, 2, 3, 4}, {{0, 0}}},
        {"the fifth line starts page 2", {1, 2, 3, 4, 5}, {{0, 0}, {4, 0}}},
        {"a line of 3 W with two rows left starts the next page", {5, 5, 30, 1}, {{0, 0}, {2, 0}}},
        {"a line of 3 W with three rows left stays", {5, 30, 1}, {{0, 0}, {2, 0}}},
        {"wrapped rows count on the last page too", {1, 1, 1, 1, 25, 25}, {{0, 0}, {4, 0}, {5, 0}}},
        {"a line longer than a page runs on", {1, 95, 1}, {{0, 0}, {1, 0}, {1, 4}, {1, 8}}},
        {"a line of exactly two pages", {80, 1}, {{0, 0}, {0, 4}, {1, 0}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PaginateLines(c.lengths, 10, 4), c.pages) << c.what;
}

TEST(PageLayout, PaginationEndsForAnyPage)
{
    // One row a page, one column: every character its own page.
    const std::vector<int> lengths = {3, 0, 2};
    const std::vector<PageStart> pages = PaginateLines(lengths, 1, 1);
    const std::vector<PageStart> expected = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}, {2, 1}};
    EXPECT_EQ(pages, expected);
    // Zero columns and rows count as one each, which keeps the division defined and each page
    // moving forward.
    EXPECT_EQ(PaginateLines(lengths, 0, 0), expected);
}

TEST(PageLayout, TheLinesOfASelection)
{
    const struct {
        int fromLine, toLine, toColumn;
        LineRange lines;
    } cases[] = {
        {3, 3, 5, {3, 3}},  // within one line
        {3, 7, 2, {3, 7}},  // into line 7
        {3, 7, 0, {3, 6}},  // up to line 7's start: not line 7
        {3, 3, 0, {3, 3}},  // empty at a line's start: that line
    };
    // Column 0 drops the last line only if the selection began on an earlier one; otherwise the
    // range would end before its start.
    for (const auto &c : cases)
        EXPECT_EQ(SelectedLines(c.fromLine, c.toLine, c.toColumn), c.lines) << c.fromLine << "-" << c.toLine;
}
