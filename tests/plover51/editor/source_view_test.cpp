// The source view: line marks across files, Jump to Line, the caret pane,
// colouring, the edit rules, Find, Replace and the bookmarks.

#include "plover51/editor/editor_commands.h"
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
#include <QPushButton>
#include <QTimer>

using namespace plover51;
using namespace plover51::test;

namespace {

class ViewTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_TRUE(start());
    }
    void TearDown() override
    {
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

TEST_F(ViewTest, MarksAreDrawnInTheMarginInTheirColours)
{
    ZSourceDoc *a = open(file("a.asm", Lines));
    ZSourceView *view = viewOf(a);
    view->resize(400, 300);
    ASSERT_GT(view->markerSize(), 4);
    EXPECT_EQ(view->marginWidth(1), view->markerSize());
    a->SetLineFlag(1, ExecutionFlag, true);
    a->SetLineFlag(2, BuildErrorFlag, true);
    a->SetLineFlag(3, BookmarkFlag, true);
    const QImage shot = view->grab().toImage();
    const int s = view->markerSize();
    auto pixel = [&](int x, int line, int y) { return shot.pixelColor(x, (line - 1) * s + y).rgb(); };
    EXPECT_EQ(pixel(s / 4, 1, s / 2), QColor(255, 255, 0).rgb());  // the arrow's shaft
    EXPECT_EQ(pixel(s / 2, 2, s / 2), QColor(255, 0, 0).rgb());
    EXPECT_EQ(pixel(s / 2, 3, s / 2 + 5), QColor(0, 0, 255).rgb());
}

TEST_F(ViewTest, JumpToLine)
{
    ZSourceDoc *a = open(file("a.asm", Lines + Lines + Lines));
    ZSourceView *view = viewOf(a);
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
    std::string text;
    for (int i = 0; i < 10005; ++i)
        text += "\tnop\n";
    ZSourceView *view = viewOf(open(file("long.asm", text)));
    QLabel *pane = frame().pane(CaretPaneId);
    view->setCursorPosition(9998, 1);
    // A tab is four columns.
    EXPECT_TRUE(guitest::processEventsUntil([&] { return pane->text() == QStringLiteral("Line 9999 Col 5"); }))
        << pane->text().toStdString();
    view->setCursorPosition(9999, 0);
    EXPECT_TRUE(guitest::processEventsUntil([&] { return pane->text() == QStringLiteral("Ln 10000 Col 1"); }))
        << pane->text().toStdString();
}

TEST_F(ViewTest, TheOverwritePaneFollowsTheActiveViewAndTheLockPanesHideWhereTheyCannotBeRead)
{
    ZSourceView *one = viewOf(open(file("one.asm", "\tnop\n")));
    ZSourceView *two = viewOf(open(file("two.asm", "\tnop\n")));
    QLabel *overwrite = frame().pane(OverwritePaneId);
    const auto overwriting = [&](bool on) {
        return guitest::processEventsUntil([&] { return overwrite->isEnabled() == on; });
    };
    EXPECT_FALSE(overwrite->isEnabled());
    // Insert switches the view to overwriting: the pane lights up.
    QTest::keyClick(two, Qt::Key_Insert);
    EXPECT_TRUE(two->overwriteMode());
    EXPECT_TRUE(overwriting(true));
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
    view->SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
    ZSyntaxLexer *lexer = view->syntaxLexer();
    auto colourAt = [&](int position) {
        return lexer->styleColour(static_cast<int>(view->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, position)));
    };
    EXPECT_EQ(colourAt(0), QColor(0, 0, 0));       // LOOP
    EXPECT_EQ(colourAt(7), QColor(0, 0, 255));     // mov: Mnemonic
    EXPECT_EQ(colourAt(11), QColor(128, 0, 128));  // A: Register
    EXPECT_EQ(colourAt(14), QColor(255, 0, 0));    // 'x'
    EXPECT_EQ(colourAt(20), QColor(0, 128, 0));    // the comment
    EXPECT_EQ(
        view->SendScintilla(QsciScintilla::SCI_STYLEGETFORE, view->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, 7)),
        0xff0000);  // blue, as the editor keeps it: 0xBBGGRR

    // Text files are not coloured.
    ZSourceView *text = viewOf(open(file("notes.txt", "mov A ; x\n")));
    text->SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
    for (int position : {0, 4, 6})
        EXPECT_EQ(text->SendScintilla(QsciScintilla::SCI_GETSTYLEAT, position), 0) << position;
}

TEST_F(ViewTest, CutAndCopyFollowTheSelectionAndReadOnly)
{
    ZSourceDoc *a = open(file("a.asm", Lines));
    ZSourceView *view = viewOf(a);
    platform::CommandTable &commands = frame().commands();
    auto enabled = [&](int id) {
        commands.update();
        return commands.action(id)->isEnabled();
    };
    EXPECT_FALSE(enabled(cmd::EditCopy));
    EXPECT_FALSE(enabled(cmd::EditCut));
    view->setSelection(0, 0, 0, 2);
    EXPECT_TRUE(enabled(cmd::EditCopy));
    EXPECT_TRUE(enabled(cmd::EditCut));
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
    ASSERT_TRUE(guitest::processEventsUntil([&] { return !reload.empty(); }));
    auto *dialog = frame().findChild<ZFindDialog *>(QStringLiteral("FindDialog"));
    ASSERT_NE(dialog, nullptr);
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
    EXPECT_TRUE(boxTexts().empty());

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
    QTest::mouseClick(replace->findChild<QPushButton *>(QStringLiteral("1025")), Qt::LeftButton);
    EXPECT_EQ(a->text(), QByteArray("mov b,r0\nMOV b,R1\nmovx b,@dptr\n"));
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
    EXPECT_FALSE(NextBookmark(*view, true));
}

TEST_F(ViewTest, ContextMenuAndKeywordHelp)
{
    ZSourceDoc *a = open(file("a.asm", "        mov a,r0\n\n"));
    ZSourceView *view = viewOf(a);
    a->setReadOnly(true);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), view->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(view, &event);
    QMenu *menu = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<QMenu *>(widget); m != nullptr && m->isVisible())
            menu = m;
    ASSERT_NE(menu, nullptr);
    const QList<QAction *> items = menu->actions();
    ASSERT_GE(items.size(), 4);
    EXPECT_TRUE(items[items.size() - 4]->isSeparator());
    EXPECT_EQ(items[items.size() - 3]->text(), QStringLiteral("Keyword Help"));
    EXPECT_EQ(items[items.size() - 2]->text(), QStringLiteral("Read-Only"));
    EXPECT_TRUE(items[items.size() - 2]->isChecked());
    EXPECT_EQ(items[items.size() - 1]->text(), QStringLiteral("Close Window and File"));
    menu->close();

    // The frame's own context menu ticks it too.
    std::vector<std::string> frameItems;
    QTimer::singleShot(0, [&frameItems] {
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

    view->setCursorPosition(0, 9);
    ASSERT_TRUE(frame().commands().execute(cmd::KeywordHelp));
    view->setCursorPosition(1, 0);
    ASSERT_TRUE(frame().commands().execute(cmd::KeywordHelp));
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Help is not available for \"mov\".", "Help is not available."}));
}
