// The source view: line marks across files, Jump to Line, the caret pane,
// colouring, the edit rules, Find, Replace and the bookmarks.

#include "plover51/editor/editor_commands.h"
#include "plover51/editor/editor_profile.h"
#include "plover51/editor/find_dialog.h"
#include "plover51/editor/line_markers.h"
#include "plover51/editor/syntax_lexer.h"
#include "plover51/editor/text_search.h"
#include "plover51/shell/frame_commands.h"

#include "editor_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <set>

using namespace plover51;
using namespace plover51::test;

namespace {

// Gives each test a started program and undoes what the editor keeps for the whole program rather
// than for a document. The helpers speak in line numbers from 1, as the marks do.
class ViewTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_TRUE(start());
    }
    void TearDown() override
    {
        // These marks and the last search options are shared by all views, so a test that left
        // them set would change what the next one sees. They are reset while the base fixture
        // still stands.
        ClearBuildErrorLine();
        ClearFindLine();
        ClearExecutionLine();
        LastSearch() = SearchOptions{};
        EditorTest::TearDown();
    }
    static int caretLine(ZSourceView *view)
    {
        int line = 0;
        int index = 0;
        view->getCursorPosition(&line, &index);
        return line + 1;
    }
    bool isOpen(const QString &path) { return app->documents().findOpenDocument(path) != nullptr; }
};

// The newline after l5 gives the editor an empty sixth line, so 7 is the first line number such a
// file lacks.
const std::string Lines = "l1\nl2\nl3\nl4\nl5\n";

}  // namespace

TEST_F(ViewTest, ProgramWideMarksMoveAcrossFilesAndClearOnlyOpenFiles)
{
    ZSourceDoc *a = open(file("a.asm", Lines));
    ZSourceDoc *b = open(file("b.asm", Lines));
    ASSERT_TRUE(a && b);

    // Table: each step, then the flags of a's and b's line 2 and 4.
    EXPECT_EQ(ShowBuildErrorLine(viewOf(a), 2), 1);
    EXPECT_EQ(a->LineFlags(2), BuildErrorFlag);
    EXPECT_EQ(caretLine(viewOf(a)), 2);
    EXPECT_EQ(ShowBuildErrorLine(viewOf(b), 4), 1);  // the next error clears the one in a
    EXPECT_EQ(a->LineFlags(2), 0);
    EXPECT_EQ(b->LineFlags(4), BuildErrorFlag);
    EXPECT_EQ(BuildErrorMark().path, b->path());
    EXPECT_EQ(BuildErrorMark().line, 4);
    EXPECT_EQ(ShowBuildErrorLine(viewOf(a), 7), 0);  // a line the file lacks
    EXPECT_EQ(ShowBuildErrorLine(viewOf(a), 0), 0);
    EXPECT_EQ(b->LineFlags(4), 0);  // cleared all the same
    EXPECT_EQ(BuildErrorMark().line, -1);

    EXPECT_EQ(ShowFindLine(viewOf(a), 3), 1);
    EXPECT_EQ(ShowBreakpointLine(a->path(), 3), 1);
    ASSERT_TRUE(a->SetLineFlag(3, BookmarkFlag, true));
    EXPECT_EQ(a->LineFlags(3), FindFlag | BreakpointFlag | BookmarkFlag);
    EXPECT_EQ(ClearFindLine(), 1);
    // The result tells whether a mark was really cleared, so a second call in a row gives 0.
    EXPECT_EQ(ClearFindLine(), 0);
    EXPECT_EQ(a->LineFlags(3), BreakpointFlag | BookmarkFlag);

    // The execution mark opens its file; a breakpoint cleared in a file that
    // is not open leaves it closed.
    const QString c = file("c.asm", Lines);
    EXPECT_EQ(ShowExecutionLine(c, 5), 1);
    ASSERT_TRUE(isOpen(c));
    ZSourceDoc *cDoc = qobject_cast<ZSourceDoc *>(app->documents().findOpenDocument(c));
    EXPECT_EQ(cDoc->LineFlags(5), ExecutionFlag);
    EXPECT_EQ(ShowExecutionLine(a->path(), 1), 1);
    EXPECT_EQ(cDoc->LineFlags(5), 0);
    EXPECT_EQ(a->LineFlags(1), ExecutionFlag);

    const QString d = file("d.asm", Lines);
    EXPECT_EQ(ClearBreakpointLine(d, 3), 0);
    EXPECT_FALSE(isOpen(d));
    EXPECT_EQ(ClearBreakpointLine(a->path(), 3), 1);
    EXPECT_EQ(a->LineFlags(3), BookmarkFlag);
    EXPECT_EQ(ShowBreakpointLine(d, 9), 0);
    EXPECT_TRUE(isOpen(d));  // opened, but the line is not there

    // A closed file's remembered mark is forgotten without reopening it.
    prompter.answer(platform::Answer::No);
    ASSERT_TRUE(app->documents().closeDocument(a));
    QCoreApplication::processEvents();
    EXPECT_EQ(ClearExecutionLine(), 0);
    EXPECT_FALSE(isOpen(QString::fromStdString(scratch / "a.asm")));
    EXPECT_EQ(ExecutionMark().line, -1);
}

// Lines inserted or deleted above a mark move it: the mark is cleared where
// it stands now, and none stays behind looking like another.
TEST_F(ViewTest, MarksFollowTheirLinesAndAreClearedWhereTheyStand)
{
    const QString path = file("a.asm", Lines);
    ZSourceDoc *a = open(path);
    ZSourceView *view = viewOf(a);
    ASSERT_EQ(ShowBuildErrorLine(view, 3), 1);
    ASSERT_EQ(ShowFindLine(view, 4), 1);
    ASSERT_EQ(ShowExecutionLine(path, 5), 1);
    // The number returned is an id for the mark, not a line. It stays good while the mark moves,
    // and 0 means that no mark was set.
    const int breakpoint = MarkBreakpointLine(path, 5);
    ASSERT_NE(breakpoint, 0);
    EXPECT_EQ(MarkBreakpointLine(path, 5), breakpoint) << "one mark a line";
    int moves = 0;
    QObject::connect(a, &ZSourceDoc::marksMoved, a, [&] { ++moves; });

    view->setCursorPosition(0, 0);
    // One line goes in at the very top, so each mark below moves down by one: 3 to 4, 4 to 5 and 5
    // to 6.
    view->insert(QStringLiteral("new\n"));
    // Only the fact of the signal counts here, not how often one insertion sends it.
    EXPECT_GT(moves, 0);
    EXPECT_EQ(BuildErrorMark().line, 4);
    EXPECT_EQ(FindMark().line, 5);
    EXPECT_EQ(ExecutionMark().line, 6);
    EXPECT_EQ(BreakpointMarkLine(path, breakpoint), 6);
    EXPECT_EQ(a->LineFlags(4), BuildErrorFlag);

    // Read again from the file (one line shorter), the marks keep their
    // line numbers and their ids.
    ASSERT_TRUE(a->ReloadFromDisk());
    EXPECT_EQ(BreakpointMarkLine(path, breakpoint), 6);
    EXPECT_EQ(BuildErrorMark().line, 4);

    EXPECT_EQ(ClearBuildErrorLine(), 1);
    EXPECT_EQ(ClearFindLine(), 1);
    EXPECT_EQ(ClearExecutionLine(), 1);
    ClearBreakpointMark(path, breakpoint);
    // Walks the whole document rather than the known places, so that a mark left on an old line is
    // found too.
    for (int line = 1; line <= a->lineCount(); ++line)
        EXPECT_EQ(a->LineFlags(line), 0) << line;
}

// The execution mark goes from every source, also where one was left that
// the program-wide memory no longer names.
TEST_F(ViewTest, ClearingTheExecutionLineClearsItInEverySource)
{
    ZSourceDoc *a = open(file("a.asm", Lines));
    ZSourceDoc *b = open(file("b.asm", Lines));
    ASSERT_TRUE(b->SetLineFlag(2, ExecutionFlag, true));
    ASSERT_EQ(ShowExecutionLine(a->path(), 3), 1);
    ClearExecutionLine();
    EXPECT_EQ(a->LineFlags(3), 0);
    EXPECT_EQ(b->LineFlags(2), 0);
}

TEST_F(ViewTest, MarksAreDrawnInTheMarginInTheirColours)
{
    ZSourceDoc *a = open(file("a.asm", Lines));
    ZSourceView *view = viewOf(a);
    view->resize(400, 300);
    // The sample points below are fractions of the marker size, and with a size of a few pixels
    // they could fall on an outline instead of the filling.
    ASSERT_GT(view->markerSize(), 4);
    const int s = view->markerSize();
    EXPECT_EQ(view->marginWidth(1), s);
    EXPECT_EQ(view->marginWidth(2), s) << "the execution arrow's own column";
    a->SetLineFlag(1, ExecutionFlag, true);
    a->SetLineFlag(2, BuildErrorFlag, true);
    a->SetLineFlag(3, BookmarkFlag, true);
    const QImage shot = view->grab().toImage();
    auto pixel = [&](int x, int line, int y) { return shot.pixelColor(x, (line - 1) * s + y).rgb(); };
    EXPECT_EQ(pixel(s + s / 4, 1, s / 2), QColor(255, 255, 0).rgb());  // the arrow's shaft
    EXPECT_EQ(pixel(s / 2, 2, s / 2), QColor(255, 0, 0).rgb());
    // The bookmark does not have to fill the line's height, so the sample is taken at the middle
    // of the rectangle that the drawing rules give for it.
    const MarkerRoundRect bookmark = MarkerRect(BookmarkFlag, 0, s, s);
    EXPECT_EQ(pixel(s / 2, 3, (bookmark.top + bookmark.bottom) / 2), QColor(0, 0, 255).rgb());
}

// The execution point on a breakpoint's line: both marks whole, side by
// side, at small and large fonts alike. Whole: each filled shape has its
// outline above and below it inside the line, none is cut at the line's
// edge, and neither covers the other.
TEST_F(ViewTest, ABreakpointAndTheExecutionPointOnOneLineBothShowWhole)
{
    const QString path = file("a.asm", Lines);
    ZSourceDoc *a = open(path);
    ZSourceView *view = viewOf(a);
    view->resize(400, 300);
    ASSERT_EQ(ShowBreakpointLine(path, 2), 1);
    ASSERT_EQ(ShowExecutionLine(path, 2), 1);
    for (int points : {6, 9, 14, 24}) {
        SCOPED_TRACE(points);
        EditorSettings settings = ReadEditorSettings(EditorSection::Assembly);
        settings.fontSize = points;
        // ApplyEditorSettings is handed a path and no settings, so the new font size has to be
        // stored before the call.
        WriteEditorSettings(EditorSection::Assembly, settings);
        a->ApplyEditorSettings(path);
        QCoreApplication::processEvents();
        const int s = view->markerSize();
        const QImage shot = view->grab().toImage();
        // Line 2 of the view, from its top.
        auto colour = [&](int x, int y) { return QColor(shot.pixel(x, s + y)); };
        // The starting values let the first matching pixel win both comparisons. A right of -1
        // after the search means that the colour was not found.
        struct Shape {
            int left = 1 << 20, right = -1, x = -1, y = -1;
        };
        // Scans three marker widths, enough for both mark columns, column by column from the left.
        // The x and y kept are those of the last match: the lowest such pixel in the shape's
        // rightmost column.
        auto find = [&](const QColor &fill) {
            Shape shape;
            for (int x = 0; x < 3 * s; ++x)
                for (int y = 0; y < s; ++y)
                    if (colour(x, y) == fill) {
                        shape.left = std::min(shape.left, x);
                        shape.right = std::max(shape.right, x);
                        shape.x = x;
                        shape.y = y;
                    }
            return shape;
        };
        // Walks up and then down from the kept pixel until something dark turns up. Reaching the
        // edge of the line first means the shape is cut off. The fillings themselves cannot pass
        // for dark: their lightness is 191 for the breakpoint and 127 for the arrow, both above
        // 100.
        auto outlined = [&](const Shape &shape) {
            bool above = false, below = false;
            for (int y = shape.y; y >= 0 && !above; --y)
                above = colour(shape.x, y).lightness() < 100;
            for (int y = shape.y; y < s && !below; ++y)
                below = colour(shape.x, y).lightness() < 100;
            return above && below;
        };
        const Shape breakpoint = find(QColor(128, 255, 255));
        const Shape arrow = find(QColor(255, 255, 0));
        // These two checks must end the test on failure. A shape that was not found has a left of
        // 1 << 20, so the side by side comparison would pass with no arrow at all.
        ASSERT_GE(breakpoint.right, 0) << "no breakpoint in sight";
        ASSERT_GE(arrow.right, 0) << "no arrow in sight";
        EXPECT_LT(breakpoint.right, arrow.left) << "side by side";
        EXPECT_TRUE(outlined(breakpoint));
        EXPECT_TRUE(outlined(arrow));
    }
}

TEST_F(ViewTest, JumpToLine)
{
    ZSourceDoc *a = open(file("a.asm", Lines + Lines + Lines));
    ZSourceView *view = viewOf(a);
    // The order of the cases matters, since each starts from the caret the last one left. "0" and
    // "abc" expect 12 because they do not move it from there. The text has 15 lines and an empty
    // last one, so 999 stops at 16.
    const std::pair<const char *, int> cases[] = {{"12abc", 12}, {"0", 12}, {"abc", 12}, {"3", 3}, {"999", 16}};
    for (const auto &[text, line] : cases) {
        prompter.answerInput(std::string(text));
        view->OnJumpToLine();
        EXPECT_EQ(caretLine(view), line) << text;
    }
    prompter.answerInput(std::nullopt);
    view->OnJumpToLine();
    EXPECT_EQ(caretLine(view), 16);
    ASSERT_FALSE(prompter.asked().empty());
    EXPECT_EQ(prompter.asked().back().caption, "Jump");
    EXPECT_EQ(prompter.asked().back().text, "Line No:");
}

TEST_F(ViewTest, CaretPaneShowsLineAndColumn)
{
    // The file has to pass 10000 lines, because the pane shortens "Line" to "Ln" between 9999 and
    // 10000.
    std::string text;
    for (int i = 0; i < 10005; ++i)
        text += "\tnop\n";
    ZSourceView *view = viewOf(open(file("long.asm", text)));
    QLabel *pane = frame().pane(CaretPaneId);
    // Index 1 is just behind the tab, which covers columns 1 to 4, so the pane is to say column 5.
    // The pane is polled because it need not change within the call that moves the caret.
    view->setCursorPosition(9998, 1);
    // A tab is four columns.
    EXPECT_TRUE(guitest::processEventsUntil([&] { return pane->text() == QStringLiteral("Line 9999 Col 5"); }))
        << pane->text().toStdString();
    view->setCursorPosition(9999, 0);
    EXPECT_TRUE(guitest::processEventsUntil([&] { return pane->text() == QStringLiteral("Ln 10000 Col 1"); }))
        << pane->text().toStdString();
}

TEST_F(ViewTest, TheCaretPaneFollowsTheActiveView)
{
    ZSourceView *one = viewOf(open(file("one.asm", Lines)));
    ZSourceView *two = viewOf(open(file("two.asm", Lines)));
    QLabel *pane = frame().pane(CaretPaneId);
    // The MDI area activates subwindows, not views, and the subwindow is the view's parent widget.
    const auto activate = [this](QWidget *view) {
        frame().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(view->parentWidget()));
    };
    const auto shows = [&](const char *text) {
        return guitest::processEventsUntil([&] { return pane->text() == QLatin1String(text); });
    };
    activate(one);
    one->setCursorPosition(4, 0);
    EXPECT_TRUE(shows("Line 5 Col 1")) << pane->text().toStdString();
    activate(two);
    two->setCursorPosition(1, 0);
    EXPECT_TRUE(shows("Line 2 Col 1")) << pane->text().toStdString();
    // Back to the first window: its own caret, not the last one moved.
    activate(one);
    EXPECT_TRUE(shows("Line 5 Col 1")) << pane->text().toStdString();
}

TEST_F(ViewTest, TheOverwritePaneFollowsTheActiveViewAndTheLockPanesHideWhereTheyCannotBeRead)
{
    ZSourceView *one = viewOf(open(file("one.asm", "\tnop\n")));
    ZSourceView *two = viewOf(open(file("two.asm", "\tnop\n")));
    QLabel *overwrite = frame().pane(OverwritePaneId);
    // The pane shows the mode by being enabled or dimmed. Its text is OVR in both states, so the
    // text alone would tell nothing.
    const auto overwriting = [&](bool on) {
        return guitest::processEventsUntil([&] { return overwrite->isEnabled() == on; });
    };
    EXPECT_FALSE(overwrite->isEnabled());
    // Insert switches the view to overwriting: the pane lights up.
    QTest::keyClick(two, Qt::Key_Insert);
    EXPECT_TRUE(two->overwriteMode());
    EXPECT_TRUE(overwriting(true));
    // The caret is at the start of the line, so the letter takes the place of the tab. In insert
    // mode the tab would still follow it.
    QTest::keyClick(two, Qt::Key_A);
    EXPECT_EQ(two->text(0), QStringLiteral("anop\n"));
    // Another view that inserts dims it, coming back lights it again.
    const auto activate = [this](QWidget *view) {
        frame().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(view->parentWidget()));
    };
    activate(one);
    EXPECT_TRUE(overwriting(false));
    activate(two);
    EXPECT_TRUE(overwriting(true));
    QTest::keyClick(two, Qt::Key_Insert);
    EXPECT_TRUE(overwriting(false));
    EXPECT_EQ(overwrite->text(), QStringLiteral("OVR"));

    // Offscreen no keyboard tells its locks.
    EXPECT_TRUE(frame().pane(CapsPaneId)->isHidden());
    EXPECT_TRUE(frame().pane(NumPaneId)->isHidden());
}

TEST_F(ViewTest, KeywordsAreColouredByTheLexer)
{
    ZSourceView *view = viewOf(open(file("a.asm", "LOOP:  mov A,#'x' ; count\n")));
    // Scintilla styles text only as it needs to show it, so the whole document is styled here
    // before any style byte is read.
    view->SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
    ZSyntaxLexer *lexer = view->syntaxLexer();
    // Takes two steps: the editor gives the style number stored at a byte position, and the lexer
    // gives the colour that belongs to that style.
    auto colourAt = [&](int position) {
        return lexer->styleColour(static_cast<int>(view->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, position)));
    };
    EXPECT_EQ(colourAt(0), QColor(0, 0, 0));       // LOOP
    EXPECT_EQ(colourAt(7), QColor(0, 0, 255));     // mov: Mnemonic
    EXPECT_EQ(colourAt(11), QColor(128, 0, 128));  // A: Register
    EXPECT_EQ(colourAt(14), QColor(255, 0, 0));    // 'x'
    EXPECT_EQ(colourAt(20), QColor(0, 128, 0));    // the comment
    // Asks the editor itself for the colour of the style under mov. The checks above would pass
    // even if the lexer's colours had never reached the editor.
    EXPECT_EQ(
        view->SendScintilla(QsciScintilla::SCI_STYLEGETFORE, view->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, 7)),
        0xff0000);  // blue, as the editor keeps it: 0xBBGGRR

    // Text files are not coloured.
    ZSourceView *text = viewOf(open(file("notes.txt", "mov A ; x\n")));
    text->SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
    // The positions are those of mov, A and the semicolon, which would each have a style of their
    // own in an assembly file.
    for (int position : {0, 4, 6})
        EXPECT_EQ(text->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, position), 0) << position;
}

TEST_F(ViewTest, CutAndCopyFollowTheSelectionAndReadOnly)
{
    ZSourceDoc *a = open(file("a.asm", Lines));
    ZSourceView *view = viewOf(a);
    platform::CommandTable &commands = frame().commands();
    // The actions are brought up to date only on request here, so a state read without the update
    // could be the one from before the last change.
    auto enabled = [&](int id) {
        commands.update();
        return commands.action(id)->isEnabled();
    };
    EXPECT_FALSE(enabled(cmd::EditCopy));
    EXPECT_FALSE(enabled(cmd::EditCut));
    view->setSelection(0, 0, 0, 2);
    EXPECT_TRUE(enabled(cmd::EditCopy));
    EXPECT_TRUE(enabled(cmd::EditCut));
    // The selection made above stays, so the change in Cut comes from the read-only state alone.
    // Copy changes nothing in the text and remains available.
    ASSERT_TRUE(commands.execute(cmd::ReadOnly));
    EXPECT_TRUE(a->isReadOnly());
    EXPECT_TRUE(commands.action(cmd::ReadOnly)->isChecked());
    EXPECT_TRUE(enabled(cmd::EditCopy));
    EXPECT_FALSE(enabled(cmd::EditCut));
    EXPECT_FALSE(enabled(cmd::EditReplace));
}

TEST_F(ViewTest, FindFindNextAndReplace)
{
    auto &reload = watch(WM_RELOAD_FIND_HISTORY);
    ZSourceDoc *a = open(file("a.asm", "mov a,r0\nMOV A,R1\nmovx a,@dptr\n"));
    ZSourceView *view = viewOf(a);
    ASSERT_TRUE(frame().commands().execute(cmd::EditFind));
    // The message tells that the history is to be reloaded. The search box is read only after it
    // has arrived, so that a late reload cannot overwrite what is checked.
    ASSERT_TRUE(guitest::processEventsUntil([&] { return !reload.empty(); }));
    auto *dialog = frame().findChild<ZFindDialog *>(QStringLiteral("FindDialog"));
    ASSERT_NE(dialog, nullptr);
    // Nothing is selected, so the dialog proposes the word under the caret, which stands at the
    // start of the file.
    EXPECT_EQ(dialog->findChild<QComboBox *>(QStringLiteral("1152"))->currentText(), QStringLiteral("mov"));
    dialog->findChild<QCheckBox *>(QStringLiteral("1040"))->setChecked(true);  // whole word
    QPushButton *findNext = dialog->findChild<QPushButton *>(QStringLiteral("1"));
    QTest::mouseClick(findNext, Qt::LeftButton);
    EXPECT_EQ(caretLine(view), 1);  // the word at the caret
    QTest::mouseClick(findNext, Qt::LeftButton);
    EXPECT_EQ(caretLine(view), 2);
    EXPECT_EQ(view->selectedText(), QStringLiteral("MOV"));
    EXPECT_EQ(frame().findCombo()->itemText(0), QStringLiteral("mov"));  // joined the history

    ASSERT_TRUE(frame().commands().execute(cmd::EditFindNext));
    EXPECT_EQ(caretLine(view), 1);  // round the end; "movx" is no whole word match
    dialog->findChild<QCheckBox *>(QStringLiteral("1041"))->setChecked(true);  // match case
    QTest::mouseClick(findNext, Qt::LeftButton);
    EXPECT_EQ(caretLine(view), 1);  // only itself, round the end
    // A search that goes round and finds the same word again counts as a success, so no message
    // box appears.
    EXPECT_TRUE(boxTexts().empty());

    // Changes the shared options behind the dialog's back, which shows that FindNext reports a
    // miss both by its result and by a message box.
    LastSearch().text = QStringLiteral("nowhere");
    EXPECT_FALSE(FindNext(*view, LastSearch()));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Cannot find \"nowhere\"."});

    ASSERT_TRUE(frame().commands().execute(cmd::EditReplace));
    auto *replace = frame().findChild<ZFindDialog *>(QStringLiteral("ReplaceDialog"));
    ASSERT_NE(replace, nullptr);
    replace->findChild<QComboBox *>(QStringLiteral("1152"))->setEditText(QStringLiteral("a"));
    replace->findChild<QLineEdit *>(QStringLiteral("1153"))->setText(QStringLiteral("b"));
    replace->findChild<QCheckBox *>(QStringLiteral("1040"))->setChecked(true);
    replace->findChild<QCheckBox *>(QStringLiteral("1041"))->setChecked(false);
    // This button replaces every match at once. With whole word on and match case off, both a and
    // A match, and each becomes b exactly as typed, without taking over the capital.
    QTest::mouseClick(replace->findChild<QPushButton *>(QStringLiteral("1025")), Qt::LeftButton);
    EXPECT_EQ(a->text(), QByteArray("mov b,r0\nMOV b,R1\nmovx b,@dptr\n"));
    // All three replacements must form a single undo step, so one call brings the whole text back.
    view->undo();  // one step
    EXPECT_EQ(a->text(), QByteArray("mov a,r0\nMOV A,R1\nmovx a,@dptr\n"));
}

TEST_F(ViewTest, Bookmarks)
{
    ZSourceDoc *a = open(file("a.asm", Lines));
    ZSourceView *view = viewOf(a);
    platform::CommandTable &commands = frame().commands();
    for (int line : {2, 4}) {
        view->setCursorPosition(line - 1, 0);
        ASSERT_TRUE(commands.execute(cmd::BookmarkToggle));
    }
    EXPECT_EQ(a->LineFlags(2), BookmarkFlag);
    EXPECT_EQ(a->LineFlags(4), BookmarkFlag);
    view->setCursorPosition(0, 0);
    const std::pair<int, int> steps[] = {
        {cmd::BookmarkNext, 2},     {cmd::BookmarkNext, 4},     {cmd::BookmarkNext, 2},
        {cmd::BookmarkPrevious, 4}, {cmd::BookmarkPrevious, 2},
    };
    for (const auto &[command, line] : steps) {
        ASSERT_TRUE(commands.execute(command));
        EXPECT_EQ(caretLine(view), line);
    }
    ASSERT_TRUE(commands.execute(cmd::BookmarkToggle));  // off again on line 2
    EXPECT_EQ(a->LineFlags(2), 0);
    ShowBreakpointLine(a->path(), 4);
    ASSERT_TRUE(commands.execute(cmd::BookmarkClearAll));
    EXPECT_EQ(a->LineFlags(4), BreakpointFlag);
    // With no bookmark left the search must end and say so, not go round for ever.
    EXPECT_FALSE(NextBookmark(*view, true));
}

TEST_F(ViewTest, ContextMenuOffersKeywordHelpReadOnlyAndClose)
{
    ZSourceDoc *a = open(file("a.asm", "        mov a,r0\n\n"));
    ZSourceView *view = viewOf(a);
    a->setReadOnly(true);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), view->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(view, &event);
    // The view's menu is already open when sendEvent returns, so it is found by looking for a
    // visible menu among the top-level widgets.
    QMenu *menu = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<QMenu *>(widget); m != nullptr && m->isVisible())
            menu = m;
    ASSERT_NE(menu, nullptr);
    const QList<QAction *> items = menu->actions();
    // The items are counted from the end, so whatever stands before these four does not matter.
    // The check keeps the indexes below from going negative.
    ASSERT_GE(items.size(), 4);
    EXPECT_TRUE(items[items.size() - 4]->isSeparator());
    EXPECT_EQ(items[items.size() - 3]->text(), QStringLiteral("Keyword Help"));
    EXPECT_EQ(items[items.size() - 2]->text(), QStringLiteral("Read-Only"));
    EXPECT_TRUE(items[items.size() - 2]->isChecked());
    EXPECT_EQ(items[items.size() - 1]->text(), QStringLiteral("Close Window and File"));
    menu->close();

    // The frame's own context menu ticks it too.
    std::vector<std::string> frameItems;
    // The timer has to be set before the event is sent. The frame's menu runs its own event loop
    // inside sendEvent, so this runs while the menu is open, and closing the menu is what lets
    // sendEvent return.
    QTimer::singleShot(0, [&frameItems] {
        // Without a popup the list stays empty, and the comparison after the event fails.
        auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (popup == nullptr)
            return;
        for (const QAction *item : popup->actions())
            if (!item->isSeparator())
                frameItems.push_back(item->text().toStdString() + (item->isChecked() ? " [x]" : ""));
        popup->close();
    });
    QContextMenuEvent onFrame(QContextMenuEvent::Mouse, QPoint(5, 5), frame().mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(&frame(), &onFrame);
    EXPECT_EQ(frameItems, (std::vector<std::string>{"Keyword Help", "Read-Only [x]", "Close Window and File"}));

}

TEST_F(ViewTest, EachMenuHasItsOwnAltLetterAndAltLettersNeverTypeIntoTheSource)
{
    // Inserting a letter the set already holds reports false, and that is how a shared letter is
    // noticed. Letters are put in upper case first, as f and F are the same key.
    std::set<QChar> letters;
    for (QAction *menu : frame().menuBar()->actions()) {
        const QString text = menu->text();
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        // The mark must have a letter behind it: an & at the very end would send the lookup below
        // past the text.
        ASSERT_TRUE(at >= 0 && at + 1 < text.size()) << text.toStdString() << " has no mnemonic";
        EXPECT_TRUE(letters.insert(text.at(at + 1).toUpper()).second) << text.toStdString() << " shares its letter";
    }

    ZSourceDoc *document = open(file("main.asm", "nop\n"));
    ZSourceView *view = viewOf(document);
    ASSERT_NE(view, nullptr);
    frame().activateWindow();
    // Keyboard focus needs an active window, so the test stops here if the frame does not become
    // one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    view->setFocus();
    QMenu *fileMenu = frame().menuBar()->findChild<QMenu *>(QStringLiteral("File"));
    ASSERT_NE(fileMenu, nullptr);

    QTest::keyClick(view, Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(guitest::processEventsUntil([&] { return fileMenu->isVisible(); }, std::chrono::seconds(2)));
    fileMenu->close();
    // A letter of no menu opens nothing and types nothing.
    QTest::keyClick(view, Qt::Key_Q, Qt::AltModifier);
    QTest::keyClick(view, Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(document->text(), QByteArray("nop\n"));
    // The same key without Alt does type. This proves that the view was receiving keys, so the
    // unchanged text above is due to Alt.
    QTest::keyClick(view, Qt::Key_Q);
    EXPECT_EQ(document->text(), QByteArray("qnop\n"));
}

TEST_F(ViewTest, TheKeyboardStartsInTheEditorAreaNotInTheFindBox)
{
    frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    QWidget *focus = QApplication::focusWidget();
    // A widget does not count as its own ancestor, so the central widget having the focus itself
    // needs the second comparison.
    EXPECT_TRUE(frame().centralWidget()->isAncestorOf(focus) || focus == frame().centralWidget())
        << focus->metaObject()->className() << " " << focus->objectName().toStdString();
    // Once a source is open it takes the keys.
    ZSourceDoc *document = open(file("main.asm", "nop\n"));
    EXPECT_TRUE(guitest::processEventsUntil([&] { return QApplication::focusWidget() == viewOf(document); },
                                            std::chrono::seconds(2)));
}
