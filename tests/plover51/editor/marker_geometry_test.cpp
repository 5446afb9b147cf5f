#include "plover51/editor/marker_geometry.h"

#include <gtest/gtest.h>

using namespace plover51;

TEST(MarkerGeometry, RoundMarksStepDownTheCell)
{
    // A line from 20 to 36, marker size 16: the middle is 28, the marks start
    // 8 above it, each 2 (an eighth) lower than the one before, 9 high, so
    // the lowest ends in the cell's last row.
    struct Case {
        MarkerFlag flag;
        MarkerRoundRect rect;
        Rgb colour;
    };
    const Case cases[] = {
        {FindFlag, {0, 20, 15, 29, 3, 12}, {0, 255, 0}},
        {BuildErrorFlag, {0, 22, 15, 31, 6, 9}, {255, 0, 0}},
        {BreakpointFlag, {0, 24, 15, 33, 9, 6}, {128, 255, 255}},
        {BookmarkFlag, {0, 26, 15, 35, 12, 3}, {0, 0, 255}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MarkerRect(c.flag, 20, 36, 16), c.rect) << c.flag;
        EXPECT_EQ(MarkerColour(c.flag), c.colour) << c.flag;
    }
    // An odd size and a cell higher than the marks.
    EXPECT_EQ(MarkerRect(BuildErrorFlag, 0, 21, 15), (MarkerRoundRect{0, 4, 14, 15, 6, 9}));
}

TEST(MarkerGeometry, ExecutionArrowPointsRight)
{
    const std::array<MarkerPoint, 7> expected = {{{0, 5}, {8, 5}, {8, 0}, {15, 7}, {8, 15}, {8, 10}, {0, 10}}};
    EXPECT_EQ(ExecutionArrow(0, 16, 16), expected);
    EXPECT_EQ(MarkerColour(ExecutionFlag), (Rgb{255, 255, 0}));
}

// Whatever the font, every mark lies whole in its s by s cell, and the
// rounded ones keep their order with an edge of each in sight.
TEST(MarkerGeometry, EveryMarkFitsItsCellAtEverySize)
{
    for (int s = 5; s <= 64; ++s) {
        int lastTop = -1;
        for (MarkerFlag flag : {FindFlag, BuildErrorFlag, BreakpointFlag, BookmarkFlag}) {
            const MarkerRoundRect r = MarkerRect(flag, 0, s, s);
            EXPECT_GE(r.top, 0) << s << " " << flag;
            EXPECT_LE(r.bottom, s - 1) << s << " " << flag;
            EXPECT_LE(r.right, s - 1) << s << " " << flag;
            EXPECT_GT(r.bottom, r.top) << s << " " << flag;
            EXPECT_GT(r.top, lastTop) << s << " " << flag;
            lastTop = r.top;
        }
        for (const MarkerPoint &p : ExecutionArrow(0, s, s)) {
            EXPECT_TRUE(p.x >= 0 && p.x <= s - 1) << s;
            EXPECT_TRUE(p.y >= 0 && p.y <= s - 1) << s;
        }
    }
}

TEST(MarkerGeometry, MarkerNumbersFollowTheDrawingOrder)
{
    EXPECT_LT(MarkerNumber(FindFlag), MarkerNumber(BuildErrorFlag));
    EXPECT_LT(MarkerNumber(BuildErrorFlag), MarkerNumber(BreakpointFlag));
    EXPECT_LT(MarkerNumber(BreakpointFlag), MarkerNumber(BookmarkFlag));
    EXPECT_LT(MarkerNumber(BookmarkFlag), MarkerNumber(ExecutionFlag));
    unsigned mask = 0;
    for (MarkerFlag flag : {BookmarkFlag, BreakpointFlag})
        mask |= 1u << MarkerNumber(flag);
    EXPECT_EQ(FlagsOfMarkerMask(mask), 0x24);
    EXPECT_EQ(FlagsOfMarkerMask(1u << 0 | 1u << 31), 0);
}
