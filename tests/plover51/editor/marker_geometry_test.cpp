#include "plover51/editor/marker_geometry.h"

#include <gtest/gtest.h>

using namespace plover51;

TEST(MarkerGeometry, RoundMarksStepDownTheCell)
{
    // A line from 20 to 36, marker size 16: the middle is 28, the marks start
    // 8 above it, each 3 lower than the one before, 13 high.
    struct Case {
        MarkerFlag flag;
        MarkerRoundRect rect;
        Rgb colour;
    };
    const Case cases[] = {
        {FindFlag, {0, 20, 16, 33, 3, 12}, {0, 255, 0}},
        {BuildErrorFlag, {0, 23, 16, 36, 6, 9}, {255, 0, 0}},
        {BreakpointFlag, {0, 26, 16, 39, 9, 6}, {128, 255, 255}},
        {BookmarkFlag, {0, 29, 16, 42, 12, 3}, {0, 0, 255}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MarkerRect(c.flag, 20, 36, 16), c.rect) << c.flag;
        EXPECT_EQ(MarkerColour(c.flag), c.colour) << c.flag;
    }
    // An odd size and a cell higher than the marks.
    EXPECT_EQ(MarkerRect(BuildErrorFlag, 0, 21, 15), (MarkerRoundRect{0, 6, 15, 18, 6, 9}));
}

TEST(MarkerGeometry, ExecutionArrowPointsRight)
{
    const std::array<MarkerPoint, 7> expected = {{{0, 6}, {8, 6}, {8, 1}, {16, 8}, {8, 16}, {8, 11}, {0, 11}}};
    EXPECT_EQ(ExecutionArrow(0, 16, 16), expected);
    EXPECT_EQ(MarkerColour(ExecutionFlag), (Rgb{255, 255, 0}));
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
