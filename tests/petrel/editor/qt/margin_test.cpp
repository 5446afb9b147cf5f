// The margin's marks and the selection, read back from the drawn view.
#include "petrel/editor/command_ids.h"
#include "view_test_support.h"

#include <QImage>

using namespace petrel;
using petrel::test::ViewTest;

namespace {

// The margin's background, and so the colour of a line without a mark.
const QColor kGrey(0xC0, 0xC0, 0xC0);
// The dot of a breakpoint.
const QColor kRed(0xFF, 0x00, 0x00);
// The bar of the program counter.
const QColor kBlue(0x00, 0x00, 0xFF);

// The addresses follow from the byte counts: CPL at 0, ACALL at 2, SJMP at 4 and RET at 6. The
// comment and END have no code, so they can hold neither a breakpoint nor the program counter.
const petrel::testing::SourceFile kBlink{"/src/blink.a51",
                                         {{"; blink", {}},
                                          {"LOOP: CPL P1.0", {0xB2, 0x90}},
                                          {"  ACALL DELAY", {0x11, 0x06}},
                                          {"  SJMP LOOP", {0x80, 0xFA}},
                                          {"DELAY: RET", {0x22}},
                                          {"END", {}}}};
const petrel::testing::SourceFile kOther{"/src/other.a51", {{"  NOP", {0x00}}}};  // at 7

class MarginTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // The same lines as in kBlink, since the session's line numbers are used to place the
        // marks in this text.
        start("; blink\nLOOP: CPL P1.0\n  ACALL DELAY\n  SJMP LOOP\nDELAY: RET\nEND");
        doc_->SetPathName("/src/blink.a51");
        stoppedAtLine3();
    }
    // A breakpoint on line 1 and the program counter on line 3 (SJMP).
    void stoppedAtLine3()
    {
        newSession();
        assembleAndStart({kBlink, kOther});
        // The path in capitals has to find the source named in small letters.
        simulator_->ToggleBreakpoint("/SRC/BLINK.A51", 1);
        simulator_->SetPC(4);
    }
    // The colour in the middle of a line's margin.
    QColor marginAt(const QImage &image, int line) const
    {
        // Counts the lines from the top of the image, so it is right only while the view isn't
        // scrolled.
        return image.pixelColor(view_->marginWidth() / 2, line * view_->lineHeight() + view_->lineHeight() / 2);
    }
    QImage drawn() const { return view_->viewport()->grab().toImage(); }
};

TEST_F(MarginTest, BreakpointsAndTheProgramCounterWhileTheSessionKnowsTheSource)
{
    struct Case {
        const char *name;
        std::function<void()> state;
        QColor line1, line2, line3;
    };
    const Case cases[] = {
        {"started", [] {}, kRed, kGrey, kBlue},
        {"stopped: no marks", [this] { simulator_->Stop(); }, kGrey, kGrey, kGrey},
        {"no source files known", [this] { simulator_->ClearSourceFiles(); }, kGrey, kGrey, kGrey},
        {"the program counter elsewhere", [this] { simulator_->SetPC(7); }, kRed, kGrey, kGrey},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new session for each case, as stopping it or clearing its source files would otherwise
        // carry over.
        stoppedAtLine3();
        c.state();
        const QImage image = drawn();
        EXPECT_EQ(marginAt(image, 0), kGrey);
        EXPECT_EQ(marginAt(image, 1), c.line1);
        EXPECT_EQ(marginAt(image, 2), c.line2);
        EXPECT_EQ(marginAt(image, 3), c.line3);
    }
}

TEST_F(MarginTest, ToggleBreakPointMarksTheCaretLine)
{
    view_->editor().select({3, 4}, {3, 4});
    ASSERT_TRUE(view_->runCommand(cmd::ToggleBreakpoint));
    EXPECT_EQ(marginAt(drawn(), 4), kRed);
    // A line without code takes no breakpoint.
    view_->editor().select({0, 0}, {0, 0});
    view_->runCommand(cmd::ToggleBreakpoint);
    EXPECT_EQ(marginAt(drawn(), 0), kGrey);
    view_->runCommand(cmd::RemoveAllBreakpoints);
    const QImage image = drawn();
    // The breakpoint set by the fixture goes as well as the one set here.
    EXPECT_EQ(marginAt(image, 1), kGrey);
    EXPECT_EQ(marginAt(image, 4), kGrey);
}

TEST_F(MarginTest, TheProgramCounterBarIsHalfALineHighAndCentred)
{
    const QImage image = drawn();
    const int x = view_->marginWidth() / 2;
    const int top = 3 * view_->lineHeight();
    const int quarter = view_->lineHeight() / 4;
    EXPECT_EQ(image.pixelColor(x, top + quarter - 1), kGrey);
    EXPECT_EQ(image.pixelColor(x, top + quarter), kBlue);
    EXPECT_EQ(image.pixelColor(x, top + quarter + view_->lineHeight() / 2 - 1), kBlue);
    EXPECT_EQ(image.pixelColor(x, top + quarter + view_->lineHeight() / 2), kGrey);
}

TEST_F(MarginTest, OnABreakpointsLineTheBarLeavesTheDotInSight)
{
    simulator_->ToggleBreakpoint("/src/blink.a51", 3);
    const QImage image = drawn();
    const int margin = view_->marginWidth();
    const int middle = 3 * view_->lineHeight() + view_->lineHeight() / 2;
    // The bar starts to the right of this point, so the left part of the dot shows beside it.
    EXPECT_EQ(image.pixelColor(margin / 4, middle), kRed);
    // Right of the middle the bar is drawn over the dot.
    EXPECT_EQ(image.pixelColor(margin * 5 / 8, middle), kBlue);
    // Without the program counter there the whole dot shows.
    simulator_->SetPC(0);
    // The same point as before turns red, so it was the bar that covered the dot there.
    EXPECT_EQ(drawn().pixelColor(margin * 5 / 8, middle), kRed);
}

TEST_F(MarginTest, SelectedTextIsWhiteOnBlackAndTheRestBlackOnWhite)
{
    view_->editor().select({2, 1}, {6, 1});
    view_->setActive(false);  // no caret in the way
    const QImage image = drawn();
    const int y = view_->lineHeight() + 1;  // the top row of the line's cells: background only
    // One pixel inside the cell, clear of its left edge.
    auto cell = [&](int column) {
        return image.pixelColor(view_->marginWidth() + column * view_->characterWidth() + 1, y);
    };
    EXPECT_EQ(cell(1), Qt::white);
    EXPECT_EQ(cell(2), Qt::black);
    EXPECT_EQ(cell(5), Qt::black);
    EXPECT_EQ(cell(6), Qt::white);
    // Far behind the end of the text, where the background is still that of the view.
    EXPECT_EQ(cell(40), Qt::white);
    // Some of the selected characters' pixels are white, some outside black.
    int whiteInside = 0;
    int blackOutside = 0;
    // Scans the four selected cells and, at the same time, the four to their right, which hold CPL
    // and a blank.
    for (int dx = 0; dx < 4 * view_->characterWidth(); ++dx) {
        for (int dy = 0; dy < view_->lineHeight(); ++dy) {
            const int x = view_->marginWidth() + 2 * view_->characterWidth() + dx;
            // The comparison counts as 1 or 0. Smoothed edges of the characters may have other
            // colours, so the test asks only for some exact matches and not for a number.
            whiteInside += image.pixelColor(x, view_->lineHeight() + dy) == Qt::white;
            blackOutside += image.pixelColor(x + 4 * view_->characterWidth(), view_->lineHeight() + dy) == Qt::black;
        }
    }
    EXPECT_GT(whiteInside, 0);
    EXPECT_GT(blackOutside, 0);
}

}  // namespace
