// Arrange Windows, the main window kept on the screen, and the placements
// of the profile.
#include "petrel/shell/window_layout.h"

#include <gtest/gtest.h>

#include <ostream>

namespace petrel {

// googletest finds this printer by argument-dependent lookup, so it stays in petrel beside the
// type and outside the unnamed namespace. Without it a failed comparison shows raw bytes instead
// of edges.
void PrintTo(const WindowRect &r, std::ostream *out)
{
    *out << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

namespace {

TEST(PetrelWindowLayout, ArrangeLaysOutSourcesOutputRegistersAndWatches)
{
    // Rectangles are written left, top, right, bottom. The expected four form two columns: the
    // output starts at the source's bottom edge (581 in the first case), and registers and watches
    // both start at the source's right edge (793).
    struct Case {
        WindowRect client;
        FrameMetrics frame;
        WindowRect source, output, registers, watch;
    };
    const Case cases[] = {
        // Borders of 4 pixels and a caption: bx 8, by 60.
        {{0, 0, 1000, 800},
         {300, 200, 290, 170},
         {0, 0, 793, 581},
         {0, 581, 793, 742},
         {793, 0, 994, 342},
         {793, 341, 994, 742}},
        // A client area that does not start at 0.
        {{10, 20, 810, 620},
         {300, 200, 290, 170},
         {10, 20, 643, 441},
         {10, 441, 643, 562},
         {643, 20, 804, 262},
         {643, 261, 804, 562}},
        // Odd sizes: every division truncates.
        {{0, 0, 999, 799},
         {300, 200, 292, 176},
         {0, 0, 795, 593},
         {0, 593, 795, 753},
         {795, 0, 995, 354},
         {795, 352, 995, 753}},
    };
    for (const Case &c : cases) {
        // ArrangedRect returns an optional, and comparing it with a plain rectangle also fails
        // when it is empty, so these four kinds must get a place.
        EXPECT_EQ(ArrangedRect(kind::Source, c.frame, c.client), c.source);
        EXPECT_EQ(ArrangedRect(kind::Output, c.frame, c.client), c.output);
        EXPECT_EQ(ArrangedRect(kind::Registers, c.frame, c.client), c.registers);
        EXPECT_EQ(ArrangedRect(kind::Watch, c.frame, c.client), c.watch);
        for (int other : {kind::Ports, kind::Dram, kind::Iram, kind::Xram, kind::ControlRegisters, 0})
            EXPECT_FALSE(ArrangedRect(other, c.frame, c.client).has_value()) << other;
    }
}

TEST(PetrelWindowLayout, TheMainWindowIsKeptOnTheScreen)
{
    struct Case {
        WindowRect in, out;
    };
    // A window that fits is moved, not resized: {-50, 10, 550, 410} shifts right by 50 and stays
    // 600 wide. One that is 1600 wide cannot fit 1280, so it starts at 0 and is cut to the
    // screen's width.
    const Case cases[] = {
        {{100, 50, 700, 450}, {100, 50, 700, 450}},
        {{-50, 10, 550, 410}, {0, 10, 600, 410}},        // off the left: width kept
        {{100, -20, 700, 380}, {100, 0, 700, 400}},      // off the top: height kept
        {{900, 100, 1400, 500}, {780, 100, 1280, 500}},  // off the right: moved left
        {{100, 600, 700, 1000}, {100, 400, 700, 800}},   // off the bottom: moved up
        {{-100, 0, 1500, 300}, {0, 0, 1280, 300}},       // wider than the screen
        {{0, 500, 100, 1400}, {0, 0, 100, 800}},         // taller than the screen
    };
    for (const Case &c : cases)
        EXPECT_EQ(KeepOnScreen(c.in, 1280, 800), c.out);
}

TEST(PetrelWindowLayout, MainFramePlacementTextReplacesTheFieldsItHolds)
{
    // Only the show command and the normal rectangle are set here, so the 0 for the flags and the
    // four -1 in the text are the defaults of the struct.
    MainFramePlacement placement;
    placement.showCommand = 3;
    placement.normal = {10, 20, 810, 620};
    const std::string text = FormatMainFramePlacement(true, placement);
    EXPECT_EQ(text, "1, 0, 3, -1, -1, -1, -1, 10, 20, 810, 620");
    EXPECT_EQ(ApplyMainFramePlacement(text, MainFramePlacement()), placement);

    // Fields the text does not reach keep their current values. The leading number is the separate
    // bool argument, not a field: in "0, 2, 1, -32000" the 2 goes to flags, 1 to showCommand and
    // -32000 to minX. The eighth number is normal.left.
    const MainFramePlacement current = placement;
    EXPECT_EQ(ApplyMainFramePlacement("", current), current);
    MainFramePlacement partial = current;
    partial.flags = 2;
    partial.showCommand = 1;
    partial.minX = -32000;
    EXPECT_EQ(ApplyMainFramePlacement("0, 2, 1, -32000", current), partial);
    MainFramePlacement moved = current;
    moved.normal.left = -40;
    EXPECT_EQ(ApplyMainFramePlacement("0,0,3,-1,-1,-1,-1,-40", current), moved);
}

TEST(PetrelWindowLayout, ChildPlacementIsTopLeftBottomRight)
{
    // The text order differs from the struct order, so "5,6" means top 5 and left 6. Missing
    // numbers become 0 here, while the main frame's text leaves them as they were.
    const WindowRect rect{10, 20, 610, 420};
    EXPECT_EQ(FormatChildPlacement(rect), "20,10,420,610");
    EXPECT_EQ(ParseChildPlacement("20,10,420,610"), rect);
    EXPECT_EQ(ParseChildPlacement("5,6"), (WindowRect{6, 5, 0, 0}));
    EXPECT_EQ(ParseChildPlacement(""), WindowRect{});
}

TEST(PetrelWindowLayout, KindsInTemplateOrder)
{
    const int order[] = {129, 102, 104, 106, 108, 110, 112, 114, 118};
    for (std::size_t i = 0; i < kWindowKinds.size(); ++i)
        EXPECT_EQ(kWindowKinds[i].templateId, order[i]);
    // ASSERT stops the test on null, before the lines below dereference the result.
    ASSERT_NE(FindWindowKind(kind::ControlRegisters), nullptr);
    EXPECT_STREQ(FindWindowKind(kind::ControlRegisters)->docName, "ConReg");
    EXPECT_STREQ(FindWindowKind(kind::Source)->placementKey, "SourceWindow");
    EXPECT_EQ(FindWindowKind(145), nullptr);
}

}  // namespace
}  // namespace petrel
