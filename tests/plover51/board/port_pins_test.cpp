// The port pins: the hit test at the cells' edges and the press rules.

#include "plover51/board/port_pins.h"

#include <gtest/gtest.h>

namespace plover51 {
namespace {

// Checks the pin pane's geometry and its port state without a window. PinGrid turns a point into a
// pin or nothing; PortPins turns presses, releases and chip values into a port's whole new byte,
// or nothing when there is no change to pass on. PortPins remembers the held pin and the port
// bytes between calls, so the order of the calls within its tests matters.
TEST(PinGridTest, HitTestAtTheCellEdges)
{
    const PinGrid grid(15);  // pitch 18: columns from x 36, rows from y 36
    struct Case {
        int x;
        int y;
        std::optional<Pin> pin;
    };
    // Eight columns end before x 36 + 8 * 18 = 180, four rows before y 36 + 4 * 18 = 108. Bit 7 is
    // the leftmost column.
    const Case cases[] = {
        {36, 36, Pin{0, 7}},   {35, 36, std::nullopt},   {36, 35, std::nullopt}, {53, 53, Pin{0, 7}},
        {54, 36, Pin{0, 6}},   {36, 54, Pin{1, 7}},      {179, 36, Pin{0, 0}},   {180, 36, std::nullopt},
        {179, 107, Pin{3, 0}}, {179, 108, std::nullopt}, {0, 0, std::nullopt},   {-5, 40, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(grid.HitTest(c.x, c.y), c.pin) << c.x << "," << c.y;
    EXPECT_EQ(grid.valueX(), 186);
    EXPECT_EQ(grid.captionX(), 36);
}

TEST(PortPinsTest, PlainPressHoldsThePinShiftPressFlipsIt)
{
    PortPins pins;
    EXPECT_EQ(pins.MouseDown(Pin{1, 0}, false), (PortChange{1, 0xFE}));
    EXPECT_EQ(pins.MouseUp(), (PortChange{1, 0xFF}));
    EXPECT_EQ(pins.MouseUp(), std::nullopt);

    EXPECT_EQ(pins.MouseDown(Pin{1, 0}, true), (PortChange{1, 0xFE}));
    EXPECT_EQ(pins.MouseUp(), std::nullopt);
    EXPECT_EQ(pins.value(1), 0xFE);

    EXPECT_EQ(pins.MouseDown(std::nullopt, false), std::nullopt);
    EXPECT_EQ(pins.MouseDown(Pin{3, 7}, false), (PortChange{3, 0x7F}));
    EXPECT_EQ(pins.MouseDown(std::nullopt, false), std::nullopt);  // a press elsewhere drops the held pin
    EXPECT_EQ(pins.MouseUp(), std::nullopt);
}

TEST(PortPinsTest, PortValuesFromTheChip)
{
    PortPins pins;
    EXPECT_FALSE(pins.SetValue(0, 0xFF));  // already shown
    EXPECT_TRUE(pins.SetValue(2, 0x5A));
    EXPECT_TRUE(pins.changed(2));
    pins.markDrawn(2);
    EXPECT_FALSE(pins.changed(2));
    EXPECT_FALSE(pins.SetValue(2, 0x5A));
    EXPECT_FALSE(pins.SetValue(4, 0));
    EXPECT_FALSE(pins.SetValue(-1, 0));
    // 0x5A is 0101 1010: bit 6 is set, bit 0 clear.
    EXPECT_TRUE(pins.high(2, 6));
    EXPECT_FALSE(pins.high(2, 0));
}

}  // namespace
}  // namespace plover51
