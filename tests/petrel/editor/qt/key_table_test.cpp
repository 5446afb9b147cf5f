// Key sequences typed into the source view, against what the key table says
// they do.
#include "petrel/editor/command_ids.h"
#include "view_test_support.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace petrel;
using petrel::test::lines;
using petrel::test::ViewTest;

namespace {

using Lines = std::vector<std::string>;

// One key stroke: a key with modifiers, a typed character, or Undo.
struct Stroke {
    // Negative stands for Undo. It is 0 and ignored when a character is typed.
    int key = 0;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    // Used when it isn't 0, in place of the key and its modifiers.
    char typed = 0;
};
Stroke key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { return {k, modifiers, 0}; }
Stroke ctrl(int k) { return key(k, Qt::ControlModifier); }
Stroke shift(int k) { return key(k, Qt::ShiftModifier); }
Stroke type(char c) { return {0, Qt::NoModifier, c}; }
// No Qt key is negative, so -1 can't be mistaken for one. Undo is run as a command and not as a
// key.
const Stroke kUndo{-1, Qt::NoModifier, 0};

// One row of the table: the text and the caret before, the strokes, and the text and the caret
// after. Positions are column first, then line, so {0, 1} is the start of the second line.
struct KeyCase {
    const char *name;
    std::string text;
    TextPosition caret;
    // Where the selection began. Left empty, the case starts without a selection.
    std::optional<TextPosition> anchor;
    // The typing mode before the first stroke; a stroke may change it, as Insert does.
    bool overwrite;
    std::vector<Stroke> strokes;
    Lines after;
    TextPosition caretAfter;
    std::optional<TextPosition> anchorAfter = {};  // the caret when not given: no selection
};

class KeyTableTest : public ViewTest {
protected:
    // Sends the strokes in order to the same view, so a prefix such as Ctrl+K is still pending
    // when the letter after it arrives.
    void press(const std::vector<Stroke> &strokes)
    {
        for (const Stroke &stroke : strokes) {
            // Undo is tested first because its key is no real key and must not get to keyClick.
            // The typed character comes next, since its key is 0.
            if (stroke.key < 0)
                view_->runCommand(cmd::Undo);
            else if (stroke.typed != 0)
                QTest::keyClick(view_.get(), stroke.typed);
            else
                QTest::keyClick(view_.get(), static_cast<Qt::Key>(stroke.key), stroke.modifiers);
        }
    }
};

// Each row is run on its own text in the one view and then compared in full: lines, caret and
// anchor. A key that should only move the caret is thereby also shown to leave the text alone.
TEST_F(KeyTableTest, KeySequences)
{
    // What Undo has to restore after Shift+Tab. The outdent takes up to 8 blanks from a line: 10
    // become 2, 3 become none, and a line without blanks stays. The line d lies below the
    // selection and is not touched.
    const Lines indented{"          a", "   b", "c", "d"};
    const KeyCase cases[] = {
        {"Backspace at the text's start", "ab\ncd", {0, 0}, {}, false, {key(Qt::Key_Backspace)}, {"ab", "cd"}, {0, 0}},
        {"Backspace at a line's start joins", "ab\ncd", {0, 1}, {}, false, {key(Qt::Key_Backspace)}, {"abcd"}, {2, 0}},
        {"Backspace", "abc", {2, 0}, {}, false, {key(Qt::Key_Backspace)}, {"ac"}, {1, 0}},
        {"typing over a selection", "MOV A,R1", {8, 0}, TextPosition{4, 0}, false, {type('B')}, {"MOV B"}, {5, 0}},
        {"one Undo restores the selection's text",
         "MOV A,R1",
         {8, 0},
         TextPosition{4, 0},
         false,
         {type('B'), kUndo},
         {"MOV A,R1"},
         {8, 0}},
        {"Tab with overwrite blanks up to the stop",
         "abcdefghij",
         {2, 0},
         {},
         true,
         {key(Qt::Key_Tab)},
         {"ab      ij"},
         {8, 0}},
        {"Tab with overwrite at a short line", "abc", {1, 0}, {}, true, {key(Qt::Key_Tab)}, {"a       "}, {8, 0}},
        {"Tab inserts blanks to the stop", "abc", {1, 0}, {}, false, {key(Qt::Key_Tab)}, {"a       bc"}, {8, 0}},
        {"Shift+Tab outdents three lines",
         "          a\n   b\nc\nd",
         {1, 2},
         TextPosition{2, 0},
         false,
         {key(Qt::Key_Backtab, Qt::ShiftModifier)},
         {"  a", "b", "c", "d"},
         {0, 3},
         TextPosition{0, 0}},
        {"Undo indents them again",
         "          a\n   b\nc\nd",
         {1, 2},
         TextPosition{2, 0},
         false,
         {key(Qt::Key_Backtab, Qt::ShiftModifier), kUndo},
         indented,
         {1, 2}},
        {"Tab indents the selected lines",
         "a\nb\nc",
         {0, 2},
         TextPosition{0, 0},
         false,
         {key(Qt::Key_Tab)},
         {"        a", "        b", "c"},
         {0, 2},
         TextPosition{0, 0}},
        {"a one-line selection is not indented",
         "abc",
         {2, 0},
         TextPosition{0, 0},
         false,
         {key(Qt::Key_Tab)},
         {"abc"},
         {2, 0},
         TextPosition{0, 0}},
        {"Ctrl+Space indents by a blank",
         "a\nb",
         {1, 1},
         TextPosition{0, 0},
         false,
         {key(Qt::Key_Space, Qt::ControlModifier)},
         {" a", " b"},
         {2, 1},
         TextPosition{0, 0}},
        {"Ctrl+Shift+Space outdents by a blank",
         "  a\n  b\nc",
         {0, 2},
         TextPosition{0, 0},
         false,
         {key(Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier)},
         {" a", " b", "c"},
         {0, 2},
         TextPosition{0, 0}},
        {"Ctrl+K I and U",
         "a\nb\nc",
         {0, 2},
         TextPosition{0, 0},
         false,
         {ctrl(Qt::Key_K), type('i'), ctrl(Qt::Key_K), type('i'), ctrl(Qt::Key_K), type('U')},
         {" a", " b", "c"},
         {0, 2},
         TextPosition{0, 0}},
        {"Shift+Tab without a selection",
         "abcdefghijkl",
         {10, 0},
         {},
         false,
         {key(Qt::Key_Backtab, Qt::ShiftModifier), key(Qt::Key_Backtab, Qt::ShiftModifier)},
         {"abcdefghijkl"},
         {0, 0}},
        {"Ctrl+Q Y deletes to the line's end",
         "MOV A,#1 ; x",
         {5, 0},
         {},
         false,
         {ctrl(Qt::Key_Q), type('Y')},
         {"MOV A"},
         {5, 0}},
        {"Ctrl+Q then another letter does nothing",
         "MOV A,#1",
         {5, 0},
         {},
         false,
         {ctrl(Qt::Key_Q), type('z'), type('y')},
         {"MOV Ay,#1"},
         {6, 0}},
        {"Ctrl+Q D and S", "MOV A,#1", {5, 0}, {}, false, {ctrl(Qt::Key_Q), type('d')}, {"MOV A,#1"}, {8, 0}},
        {"Ctrl+Q S", "MOV A,#1", {5, 0}, {}, false, {ctrl(Qt::Key_Q), type('s')}, {"MOV A,#1"}, {0, 0}},
        {"Ctrl+Q B goes to the anchor",
         "MOV A,#1",
         {8, 0},
         TextPosition{2, 0},
         false,
         {ctrl(Qt::Key_Q), type('b')},
         {"MOV A,#1"},
         {2, 0}},
        {"Ctrl+Q K goes to the selection's end",
         "MOV A,#1",
         {8, 0},
         TextPosition{2, 0},
         false,
         {ctrl(Qt::Key_Q), type('k')},
         {"MOV A,#1"},
         {8, 0}},
        {"Ctrl+Q E and X: top and bottom visible line",
         "a\nb\nc",
         {1, 1},
         {},
         false,
         {ctrl(Qt::Key_Q), type('e')},
         {"a", "b", "c"},
         {1, 0}},
        {"Ctrl+Q X", "ab\nb\ncd", {1, 0}, {}, false, {ctrl(Qt::Key_Q), type('x')}, {"ab", "b", "cd"}, {1, 2}},
        {"Ctrl+T deletes the word at the caret", "MOV A,R1", {5, 0}, {}, false, {ctrl(Qt::Key_T)}, {"MOV ,R1"}, {4, 0}},
        {"Ctrl+K T selects it",
         "MOV A,R1",
         {6, 0},
         {},
         false,
         {ctrl(Qt::Key_K), type('t')},
         {"MOV A,R1"},
         {8, 0},
         TextPosition{6, 0}},
        {"Home: first non-blank, then column 0",
         "    MOV A",
         {8, 0},
         {},
         false,
         {key(Qt::Key_Home), key(Qt::Key_Home)},
         {"    MOV A"},
         {0, 0}},
        {"Home from column 0", "    MOV A", {0, 0}, {}, false, {key(Qt::Key_Home)}, {"    MOV A"}, {4, 0}},
        {"Home on a line of blanks", "a\n     ", {2, 1}, {}, false, {key(Qt::Key_Home)}, {"a", "     "}, {5, 1}},
        {"End", "abc\ndefg", {1, 0}, {}, false, {key(Qt::Key_End)}, {"abc", "defg"}, {3, 0}},
        {"Ctrl+End and Ctrl+Home", "abc\ndefg", {1, 0}, {}, false, {ctrl(Qt::Key_End)}, {"abc", "defg"}, {4, 1}},
        {"Ctrl+Home", "abc\ndefg", {2, 1}, {}, false, {ctrl(Qt::Key_Home)}, {"abc", "defg"}, {0, 0}},
        {"Right past a line's end", "ab\ncd", {2, 0}, {}, false, {key(Qt::Key_Right)}, {"ab", "cd"}, {0, 1}},
        {"Left from column 0", "ab\ncd", {0, 1}, {}, false, {key(Qt::Key_Left)}, {"ab", "cd"}, {2, 0}},
        {"Ctrl+Right to the next words",
         "MOV A, #1\nNEXT",
         {0, 0},
         {},
         false,
         {ctrl(Qt::Key_Right), ctrl(Qt::Key_Right), ctrl(Qt::Key_Right)},
         {"MOV A, #1", "NEXT"},
         {0, 1}},
        {"Ctrl+Left to the previous word",
         "MOV A, #1\nNEXT",
         {0, 1},
         {},
         false,
         {ctrl(Qt::Key_Left)},
         {"MOV A, #1", "NEXT"},
         {7, 0}},
        {"Down keeps the column within the line",
         "abcdef\nab\nabcdef",
         {5, 0},
         {},
         false,
         {key(Qt::Key_Down), key(Qt::Key_Down)},
         {"abcdef", "ab", "abcdef"},
         {2, 2}},
        {"Ctrl+Page Down and Up", "a\nb\nc", {0, 1}, {}, false, {ctrl(Qt::Key_PageDown)}, {"a", "b", "c"}, {0, 2}},
        {"Ctrl+Page Up", "a\nb\nc", {0, 2}, {}, false, {ctrl(Qt::Key_PageUp)}, {"a", "b", "c"}, {0, 0}},
        {"Shift extends the selection",
         "abcd",
         {0, 0},
         {},
         false,
         {shift(Qt::Key_Right), shift(Qt::Key_Right), shift(Qt::Key_Right)},
         {"abcd"},
         {3, 0},
         TextPosition{0, 0}},
        {"a move without Shift collapses it",
         "abcd",
         {3, 0},
         TextPosition{0, 0},
         false,
         {key(Qt::Key_Left)},
         {"abcd"},
         {2, 0}},
        {"Enter splits the line", "abcd", {2, 0}, {}, false, {key(Qt::Key_Return)}, {"ab", "cd"}, {0, 1}},
        {"overwrite replaces the character", "abc", {1, 0}, {}, true, {type('X')}, {"aXc"}, {2, 0}},
        {"overwrite at a line's end inserts", "abc\nd", {3, 0}, {}, true, {type('X')}, {"abcX", "d"}, {4, 0}},
        {"Insert switches to overwrite", "abc", {0, 0}, {}, false, {key(Qt::Key_Insert), type('X')}, {"Xbc"}, {1, 0}},
        {"Delete joins lines", "ab\ncd", {2, 0}, {}, false, {key(Qt::Key_Delete)}, {"abcd"}, {2, 0}},
        {"Delete on a selection", "abc def", {4, 0}, TextPosition{0, 0}, false, {key(Qt::Key_Delete)}, {"def"}, {0, 0}},
        {"other control characters do nothing",
         "abc",
         {1, 0},
         {},
         false,
         {ctrl(Qt::Key_B), ctrl(Qt::Key_E)},
         {"abc"},
         {1, 0}},
    };
    // The view and the environment are shared by all rows, so each row has to set everything it
    // depends on.
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        start(c.text, c.caret, c.anchor);
        // The mode is kept in the environment and not in the text, so start can't be relied on to
        // set it. Without this line the row that presses Insert would leave overwrite on for the
        // rows after it.
        environment_.setOverwriteMode(c.overwrite);
        press(c.strokes);
        EXPECT_EQ(lines(*doc_), c.after);
        // Vertical moves don't remember the first column: going down from column 5 over a line of
        // two characters gives 2, and it is still 2 on the long line after it. Home goes to the
        // first non-blank character, or to column 0 when the caret is already there.
        EXPECT_EQ(view_->editor().caret(), c.caretAfter);
        // An anchor equal to the caret means that nothing is selected, so a row without an
        // expected anchor also checks that the selection is gone.
        EXPECT_EQ(view_->editor().anchor(), c.anchorAfter.value_or(c.caretAfter));
        // A prefix left pending would swallow the first letter of the next row.
        EXPECT_FALSE(view_->editor().prefixPending());
    }
}

// The text that these keys remove must be on the clipboard afterwards, just as after Cut.
TEST_F(KeyTableTest, DeletingKeysCopyToTheClipboardFirst)
{
    struct Case {
        const char *name;
        // Positions in the two-line text given to start below.
        TextPosition caret;
        std::optional<TextPosition> anchor;
        std::vector<Stroke> strokes;
        const char *clipboard;
    };
    // A selection over two lines is copied with its line break. For Ctrl+T the caret stands at the
    // comma, right behind B, and the word that ends there still counts as the one at the caret.
    // Ctrl+Q Y takes the rest of the line without its line break.
    const Case cases[] = {
        {"Delete on a selection", {3, 1}, TextPosition{4, 0}, {key(Qt::Key_Delete)}, "A,R1\nMOV"},
        {"Ctrl+T", {5, 1}, {}, {ctrl(Qt::Key_T)}, "B"},
        {"Ctrl+Q Y", {4, 0}, {}, {ctrl(Qt::Key_Q), type('y')}, "A,R1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A known text, so that a key which copies nothing fails here and can't pass on what the
        // previous case left behind.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        start("MOV A,R1\nMOV B,#2", c.caret, c.anchor);
        press(c.strokes);
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), c.clipboard);
    }
}

TEST_F(KeyTableTest, CtrlUpAndDownScrollTheViewWithTheCaret)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i) + "\n";
    // The text is much longer than the view and the caret is well away from both ends, so no limit
    // stops the scrolling.
    start(text, {0, 50});
    // The caret is now ten lines below the top, far enough from the edge that moving it doesn't
    // scroll the view by itself.
    view_->editor().scrollTo(40, 0);
    QTest::keyClick(view_.get(), Qt::Key_Down, Qt::ControlModifier);
    // View and caret both go down by one, so the caret keeps its place on the screen.
    EXPECT_EQ(view_->editor().topLine(), 41);
    EXPECT_EQ(view_->editor().caret().line, 51);
    QTest::keyClick(view_.get(), Qt::Key_Up);
    // Up without Ctrl moves the caret alone, as it is still in sight.
    EXPECT_EQ(view_->editor().topLine(), 41);
    EXPECT_EQ(view_->editor().caret().line, 50);
}

TEST_F(KeyTableTest, PageKeysMoveByTheVisibleLinesAndOne)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i) + "\n";
    start(text, {0, 0});
    // The step is taken from the view, as it depends on the font and the window. The text has to
    // be longer than two such steps, or the end of the text would cut the second one short.
    const int page = view_->editor().visibleLines() + 1;
    // A line that is only partly visible at the bottom is not counted.
    EXPECT_EQ(page, view_->viewport()->height() / view_->lineHeight() + 1);
    QTest::keyClick(view_.get(), Qt::Key_PageDown);
    EXPECT_EQ(view_->editor().caret().line, page);
    QTest::keyClick(view_.get(), Qt::Key_PageDown);
    EXPECT_EQ(view_->editor().caret().line, 2 * page);
    // The caret stays in sight: the bottom line going down, the top line going up.
    EXPECT_EQ(view_->editor().topLine() + view_->editor().visibleLines() - 1, 2 * page);
    QTest::keyClick(view_.get(), Qt::Key_PageUp);
    EXPECT_EQ(view_->editor().caret().line, page);
    EXPECT_EQ(view_->editor().topLine(), page);
}

TEST_F(KeyTableTest, TheCaretStaysTenColumnsInsideTheEdge)
{
    // One line wider than the view, so that the caret can run past the right edge.
    start(std::string(300, 'x'), {0, 0});
    const int columns = view_->editor().visibleColumns();
    // As many steps as there are columns put the caret on the first column that was out of sight
    // at the start.
    for (int i = 0; i < columns; ++i)
        QTest::keyClick(view_.get(), Qt::Key_Right);
    // With 80 columns, for example, the caret at 80 is shown in place 70, ten short of the edge,
    // so the first column is 80 - 70 = 10.
    EXPECT_EQ(view_->editor().firstColumn(), 10);
    QTest::keyClick(view_.get(), Qt::Key_End);
    // End puts the caret behind the last character, at 300. With 80 columns the first one is then
    // 300 - 70 = 230.
    EXPECT_EQ(view_->editor().firstColumn(), 300 - columns + 10);
    QTest::keyClick(view_.get(), Qt::Key_Home);
    // At the left the ten columns can't be kept, because the view doesn't scroll to before column
    // 0.
    EXPECT_EQ(view_->editor().firstColumn(), 0);
}

}  // namespace
