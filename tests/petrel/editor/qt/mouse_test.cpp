/*
 * Drives a source view with synthetic mouse and wheel events and checks the caret, the anchor, the
 * scroll position and the scroll bars that result. A test loads its text with start(), turns text
 * positions into pixels with at(), and delivers events straight to the viewport, so they are
 * handled before the call returns. Order matters in the drag tests: a press fixes the anchor, a
 * far enough move begins selecting, and the release ends it. Automatic scrolling goes by the
 * position of the cursor itself, which is why that test sets it with QCursor::setPos.
 */
#include "view_test_support.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

using namespace petrel;
using petrel::test::ViewTest;

namespace {

class MouseTest : public ViewTest {
protected:
    // The middle of the character cell at a place in the view.
    QPoint at(TextPosition p) const
    {
        // Takes off the view's scrolling, so a place scrolled out of sight gives a point outside
        // the viewport. The half cell keeps the point clear of cell borders. With a margin of 20
        // and cells of 8 by 16, {4, 1} in an unscrolled view gives x = 20 + 32 + 4 = 56 and y = 16
        // + 8 = 24.
        return {view_->marginWidth() + (p.column - view_->editor().firstColumn()) * view_->characterWidth() +
                    view_->characterWidth() / 2,
                (p.line - view_->editor().topLine()) * view_->lineHeight() + view_->lineHeight() / 2};
    }
    void send(QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, point, view_->viewport()->mapToGlobal(point), button, buttons, modifiers);
        QApplication::sendEvent(view_->viewport(), &event);
    }
    void press(QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        send(QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton, modifiers);
    }
    // A move is caused by no button, so the left one appears only among the buttons held; that is
    // what makes it a drag.
    void dragTo(QPoint point) { send(QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton); }
    // The reverse of a press: the left button causes the event and is no longer among those held.
    void release(QPoint point) { send(QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton); }
    void wheel(int delta)
    {
        // The angle is in eighths of a degree, 120 for a usual notch, and a negative one scrolls
        // down. The pixel delta stays null, so the view has only the angle to go by.
        QWheelEvent event(QPointF(50, 50), view_->viewport()->mapToGlobal(QPointF(50, 50)), {}, {0, delta},
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view_->viewport(), &event);
    }
};

TEST_F(MouseTest, AClickPutsTheCaretOnTheCharacterAndShiftExtends)
{
    start("MOV A,R1\nSJMP $\nEND");
    press(at({4, 1}));
    release(at({4, 1}));
    EXPECT_EQ(view_->editor().caret(), (TextPosition{4, 1}));
    EXPECT_FALSE(view_->editor().hasSelection());
    // Past a line's end: its end; in the margin: column 0.
    press(at({40, 0}));
    // "MOV A,R1" fills columns 0 to 7, so column 40 is cut back to 8, the place after the last
    // character.
    EXPECT_EQ(view_->editor().caret(), (TextPosition{8, 0}));
    press(QPoint(1, at({0, 2}).y()));
    EXPECT_EQ(view_->editor().caret(), (TextPosition{0, 2}));
    // The anchor stays where the plain press before put it; with Shift only the caret moves.
    press(at({2, 1}), Qt::ShiftModifier);
    EXPECT_EQ(view_->editor().anchor(), (TextPosition{0, 2}));
    EXPECT_EQ(view_->editor().caret(), (TextPosition{2, 1}));
}

TEST_F(MouseTest, DraggingSelectsOnceTheMouseHasMovedThreePixels)
{
    start("MOV A,R1\nSJMP $");
    const QPoint from = at({1, 0});
    press(from);
    // One pixel each way is below the threshold, so this is still a click. The next move is far
    // enough, and its selection starts at the pressed place, not at the point reached here.
    dragTo(from + QPoint(1, 1));
    EXPECT_FALSE(view_->editor().hasSelection());
    EXPECT_FALSE(view_->editor().mouseSelecting());
    dragTo(at({3, 1}));
    EXPECT_TRUE(view_->editor().mouseSelecting());
    EXPECT_EQ(view_->editor().anchor(), (TextPosition{1, 0}));
    EXPECT_EQ(view_->editor().caret(), (TextPosition{3, 1}));
    release(at({3, 1}));
    EXPECT_FALSE(view_->editor().mouseSelecting());
    EXPECT_FALSE(view_->autoScrollStep());
}

TEST_F(MouseTest, ADoubleClickSelectsTheWord)
{
    struct Case {
        int column;
        TextPosition anchor, caret;
    };
    // Left the word ends at a blank, tab or one of ,#(+-*/, right at a blank,
    // tab, the line's end or one of ,:()+-*/.
    const Case cases[] = {
        {1, {0, 0}, {4, 0}},     // LOOP, up to the colon
        {7, {0, 0}, {9, 0}},     // DJNZ: a colon stops the word on the right only
        {11, {10, 0}, {12, 0}},  // R7, between the blank and the comma
        {14, {13, 0}, {17, 0}},  // LOOP, between the comma and the plus
        {21, {21, 0}, {23, 0}},  // 10, after the #
    };
    for (const Case &c : cases) {
        // The colon is at column 4, DJNZ at 5 to 8, R7 at 10, the second LOOP at 13 and the number
        // at 21 and 22. From column 7 the way left passes the colon and ends at 0, while the way
        // right ends at the blank at 9. The caret is the column after the word.
        start("LOOP:DJNZ R7,LOOP+1 #10");
        const QPoint point = at({c.column, 0});
        send(QEvent::MouseButtonDblClick, point, Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(view_->editor().anchor(), c.anchor) << c.column;
        EXPECT_EQ(view_->editor().caret(), c.caret) << c.column;
    }
}

TEST_F(MouseTest, TheWheelMovesTheTopLineByOneLinePerNotch)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "line\n";
    start(text, {0, 0});
    wheel(-120);
    EXPECT_EQ(view_->editor().topLine(), 1);
    wheel(-60);
    EXPECT_EQ(view_->editor().topLine(), 1);
    wheel(-60);
    wheel(-360);
    EXPECT_EQ(view_->editor().topLine(), 5);
    wheel(120);
    EXPECT_EQ(view_->editor().topLine(), 4);
    EXPECT_EQ(view_->editor().caret(), (TextPosition{0, 0}));
}

}  // namespace

namespace {

TEST_F(MouseTest, AMouseSelectionOutsideTheViewScrollsOneStepAtATime)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "line " + std::to_string(i) + "\n";
    start(text, {0, 0});
    const int bottom = view_->editor().visibleLines() - 1;
    press(at({2, 0}));
    dragTo(at({2, bottom}));
    // No move event follows, so the step has to look at the cursor. Below the view it takes the
    // caret one line down and the view with it; the column stays 2 because the cursor is not
    // beside the view.
    QCursor::setPos(view_->viewport()->mapToGlobal(QPoint(20, view_->viewport()->height() + 30)));
    ASSERT_TRUE(view_->autoScrollStep());
    EXPECT_EQ(view_->editor().caret(), (TextPosition{2, bottom + 1}));
    EXPECT_EQ(view_->editor().topLine(), 1);
    EXPECT_EQ(view_->editor().anchor(), (TextPosition{2, 0}));
    // Left of the view: one column left, one line on.
    QCursor::setPos(view_->viewport()->mapToGlobal(QPoint(-5, view_->viewport()->height() + 30)));
    view_->autoScrollStep();
    EXPECT_EQ(view_->editor().caret(), (TextPosition{1, bottom + 2}));
    // Inside the view nothing moves.
    QCursor::setPos(view_->viewport()->mapToGlobal(QPoint(20, 20)));
    view_->autoScrollStep();
    EXPECT_EQ(view_->editor().caret(), (TextPosition{1, bottom + 2}));
    release(at({2, 2}));
    EXPECT_FALSE(view_->autoScrollStep());
}

TEST_F(MouseTest, TheScrollBarsMoveTheViewButNotTheCaret)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += std::string(600, 'x') + "\n";
    start(text, {3, 2});
    EXPECT_EQ(view_->verticalScrollBar()->maximum(), 100);
    EXPECT_EQ(view_->horizontalScrollBar()->maximum(), CEditorView::kHorizontalRange - 1);
    view_->verticalScrollBar()->setValue(30);
    view_->horizontalScrollBar()->setValue(7);
    EXPECT_EQ(view_->editor().topLine(), 30);
    EXPECT_EQ(view_->editor().firstColumn(), 7);
    EXPECT_EQ(view_->editor().caret(), (TextPosition{3, 2}));
}

}  // namespace
