// The source view's commands, their enable rules, its popup menu and what
// it asks of the program.
#include "petrel/editor/command_ids.h"
#include "platform/textfile.h"
#include "tests/support/scratch_dir.h"
#include "view_test_support.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>

using namespace petrel;
using petrel::test::lines;
using petrel::test::ViewTest;

namespace {

using Calls = std::vector<std::string>;

// Each test begins with a paused session whose source is also the text in the view. Positions are
// column first, then line, both from 0, so {8, 0} is the V of MOV on the first line.
class CommandTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        reset();
    }
    // The source, assembled and started: the program counter at LOOP.
    void reset()
    {
        // The view's text and path have to agree with the source handed to assembleAndStart below,
        // because breakpoints and the program counter are matched to the view by path and line
        // number. The code lies at 0 (MOV), 1 (SJMP, two bytes) and 3 (NOP); the jump goes back to
        // 0, so the program loops and never gets to the NOP.
        newSession();
        makeView();
        start("LOOP: MOV A,R1\n  SJMP LOOP\n  NOP\nEND", {8, 0});
        doc_->SetPathName("/src/loop.a51");
        assembleAndStart(
            {{"/src/loop.a51",
              {{"LOOP: MOV A,R1", {0xE9}}, {"  SJMP LOOP", {0x80, 0xFD}}, {"  NOP", {0x00}}, {"END", {}}}}});
    }
};

TEST_F(CommandTest, EnableRules)
{
    // A case changes one thing in the fresh paused session and lists the full set of commands that
    // are then enabled; a command left out of the list must be disabled.
    struct Case {
        const char *name;
        std::function<void()> state;
        std::vector<int> enabled;
    };
    // These depend on neither the session nor the host: they stay enabled in a view made without a
    // host.
    const std::vector<int> always{cmd::AddWatch,     cmd::Save, cmd::Print,  cmd::PrintDirect,
                                  cmd::PrintPreview, cmd::Find, cmd::Replace};
    // Takes the list by value, so that it can append the common commands to its own copy and
    // return that.
    auto with = [&](std::vector<int> ids) {
        ids.insert(ids.end(), always.begin(), always.end());
        return ids;
    };
    const Case cases[] = {
        {"session stopped, tools idle", [this] { simulator_->Stop(); }, with({cmd::Assemble, cmd::FindInFiles})},
        {"session paused", [this] {}, with({cmd::Assemble, cmd::FindInFiles, cmd::ToggleBreakpoint, cmd::RunToCursor})},
        {"session paused with breakpoints", [this] { simulator_->ToggleBreakpoint("/src/loop.a51", 0); },
         with({cmd::Assemble, cmd::FindInFiles, cmd::ToggleBreakpoint, cmd::RunToCursor, cmd::RemoveAllBreakpoints})},
        {"session running", [this] { simulator_->Continue(); }, with({cmd::FindInFiles, cmd::ToggleBreakpoint})},
        {"assembler busy", [this] { host_.assemblerIdle_ = false; }, with({cmd::ToggleBreakpoint, cmd::RunToCursor})},
        {"Find in Files busy", [this] { host_.findInFilesIdle_ = false; },
         with({cmd::ToggleBreakpoint, cmd::RunToCursor})},
        {"no program around", [this] { view_ = std::make_unique<CEditorView>(*doc_); }, always},
        {"a selection",
         [this] {
             // Selects LOOP; a selection that is not empty is what Copy and Cut need.
             view_->editor().select({0, 0}, {4, 0});
         },
         with({cmd::Assemble, cmd::FindInFiles, cmd::ToggleBreakpoint, cmd::RunToCursor, cmd::Copy, cmd::Cut})},
        {"clipboard text", [this] { QGuiApplication::clipboard()->setText(QStringLiteral("NOP")); },
         with({cmd::Assemble, cmd::FindInFiles, cmd::ToggleBreakpoint, cmd::RunToCursor, cmd::Paste})},
        {"a step to undo", [this] { QTest::keyClick(view_.get(), 'x'); },
         with({cmd::Assemble, cmd::FindInFiles, cmd::ToggleBreakpoint, cmd::RunToCursor, cmd::Undo})},
        {"a step to redo",
         [this] {
             // The x is the only step, so undoing it leaves Redo enabled and Undo disabled again.
             QTest::keyClick(view_.get(), 'x');
             view_->runCommand(cmd::Undo);
         },
         with({cmd::Assemble, cmd::FindInFiles, cmd::ToggleBreakpoint, cmd::RunToCursor, cmd::Redo})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The clipboard and the host outlive a case. Without clearing them, the text of one case
        // would enable Paste in the next, and a busy assembler would keep Assemble disabled.
        QGuiApplication::clipboard()->clear();
        host_ = {};
        reset();
        c.state();
        // The loop below walks only the view's own commands, so an expected id missing from them
        // would go unnoticed without this check.
        for (int id : c.enabled)
            EXPECT_TRUE(CEditorView::handlesCommand(id)) << id;
        for (int id : CEditorView::commands()) {
            const bool expected = std::find(c.enabled.begin(), c.enabled.end(), id) != c.enabled.end();
            EXPECT_EQ(view_->isCommandEnabled(id), expected) << id;
        }
        // For an id that isn't the view's own, both calls answer false, which leaves the command
        // to others.
        EXPECT_FALSE(view_->isCommandEnabled(57600));  // New is the program's
        EXPECT_FALSE(view_->runCommand(57600));
    }
}

TEST_F(CommandTest, BreakpointsAndRunToCursorGoToTheSessionAtTheCaretLine)
{
    view_->editor().select({3, 1}, {3, 1});
    EXPECT_TRUE(view_->runCommand(cmd::ToggleBreakpoint));
    EXPECT_TRUE(session_->hasBreakpoint("/src/loop.a51", 1));
    EXPECT_TRUE(view_->runCommand(cmd::RemoveAllBreakpoints));
    EXPECT_FALSE(session_->hasBreakpoints());
    // A run that ends at once refreshes every view.
    EXPECT_TRUE(view_->runCommand(cmd::RunToCursor));
    // The MOV takes one byte, so the caret's line begins at address 1 and the run stops there
    // after a single instruction.
    EXPECT_EQ(simulator_->Cpu().state().pc, 1);
    // The list is compared as a whole: toggling and removing breakpoints above asked nothing of
    // the host.
    EXPECT_EQ(host_.calls_, (Calls{"refresh"}));
    // One that goes on (the NOP is never reached) leaves them to the idle
    // work; no second run meanwhile.
    view_->editor().select({0, 2}, {0, 2});
    EXPECT_TRUE(view_->runCommand(cmd::RunToCursor));
    EXPECT_TRUE(simulator_->IsRunning());
    // Run to Cursor is disabled while the session runs, and runCommand answers false for a
    // disabled command.
    EXPECT_FALSE(view_->runCommand(cmd::RunToCursor));
    EXPECT_EQ(host_.calls_, (Calls{"refresh"}));
}

TEST_F(CommandTest, AssembleStopsTheSessionSavesTheSourcesAndAssemblesThisOne)
{
    EXPECT_TRUE(view_->runCommand(cmd::Assemble));
    EXPECT_FALSE(simulator_->IsStarted());
    // The order matters: the sources have to be on disk before the assembler is given the path,
    // and the views are refreshed last.
    EXPECT_EQ(host_.calls_, (Calls{"save all", "assemble /src/loop.a51", "refresh"}));

    host_.calls_.clear();
    host_.saveAll_ = false;  // a source left unsaved ends the command
    view_->runCommand(cmd::Assemble);
    // Neither the assembler nor the refresh follows a failed save.
    EXPECT_EQ(host_.calls_, (Calls{"save all"}));
}

TEST_F(CommandTest, TheFindDialogsAndAddWatchStartWithTheWordAtTheCaret)
{
    view_->editor().select({8, 0}, {8, 0});  // in MOV
    // The dialog is cancelled, so Find records its starting word but searches for nothing.
    host_.findOk_ = false;
    view_->runCommand(cmd::Find);
    // The selection covers "MOV A," with the caret at its end, before R1. The word comes from the
    // caret and not from the selected text, hence R1 in the calls below.
    view_->editor().select({6, 0}, {12, 0});
    view_->runCommand(cmd::Replace);
    EXPECT_FALSE(host_.replaceSelectionSeen_);
    view_->runCommand(cmd::AddWatch);
    view_->runCommand(cmd::FindInFiles);
    // Find in Files also saves all sources before it starts; the other three don't.
    EXPECT_EQ(host_.calls_,
              (Calls{"find dialog MOV", "replace dialog R1", "add watch R1", "save all", "find in files R1"}));

    // At most 78 characters.
    start(std::string(100, 'W'), {50, 0});
    // The caret stands in the middle of a word of 100 characters, of which 78 are passed on.
    host_.calls_.clear();
    view_->runCommand(cmd::AddWatch);
    EXPECT_EQ(host_.calls_, (Calls{"add watch " + std::string(78, 'W')}));
}

TEST_F(CommandTest, FindSearchesWithTheDialogsSearchAndSelectsTheText)
{
    // The lower-case text has to find LOOP in capitals. The search starts at the caret, column 8,
    // so the label at column 0 is already behind it and the operand of SJMP is found first.
    host_.search_ = {"loop", false, false, true};
    view_->runCommand(cmd::Find);
    EXPECT_EQ(view_->editor().anchor(), (TextPosition{7, 1}));
    // The caret goes to the end of the match and the anchor to its start, 7 + 4 = 11.
    EXPECT_EQ(view_->editor().caret(), (TextPosition{11, 1}));
    // F3 repeats it, here by wrapping to the top.
    QTest::keyClick(view_.get(), Qt::Key_F3);
    EXPECT_EQ(view_->editor().anchor(), (TextPosition{0, 0}));
    // Upwards from the selection: the one before it, by wrapping to the bottom.
    host_.search_.forward = false;
    // F3 reads the search from the host at each press, so changing the direction there is enough.
    QTest::keyClick(view_.get(), Qt::Key_F3);
    EXPECT_EQ(view_->editor().anchor(), (TextPosition{7, 1}));
    host_.search_ = {"djnz", false, false, true};
    QTest::keyClick(view_.get(), Qt::Key_F3);
    // This is the only message so far: wrapping around the text is silent, and only a text found
    // nowhere is reported.
    EXPECT_EQ(prompter_.messageTexts(), (std::vector<std::string>{"Unable to find: djnz"}));
}

TEST_F(CommandTest, ClipboardCommandsUseTheSystemClipboard)
{
    // From the M of MOV to behind the two blanks of the next line, so that the copy contains a
    // line break and the cut joins two lines.
    view_->editor().select({6, 0}, {2, 1});
    view_->runCommand(cmd::Copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("MOV A,R1\n  "));
    view_->runCommand(cmd::Cut);
    EXPECT_EQ(lines(*doc_), (std::vector<std::string>{"LOOP: SJMP LOOP", "  NOP", "END"}));
    EXPECT_EQ(view_->editor().caret(), (TextPosition{6, 0}));
    // The CR LF counts as one line break and the tab becomes one blank. The final line break
    // pushes the rest of the caret's line, SJMP LOOP, onto a line of its own.
    QGuiApplication::clipboard()->setText(QStringLiteral("NOP\r\n\tNOP\n"));
    view_->runCommand(cmd::Paste);
    EXPECT_EQ(lines(*doc_), (std::vector<std::string>{"LOOP: NOP", " NOP", "SJMP LOOP", "  NOP", "END"}));
    // Paste and Cut are one step each and Copy is none, so two undos bring back the first text.
    view_->runCommand(cmd::Undo);
    view_->runCommand(cmd::Undo);
    EXPECT_EQ(lines(*doc_), (std::vector<std::string>{"LOOP: MOV A,R1", "  SJMP LOOP", "  NOP", "END"}));
}

TEST_F(CommandTest, PopupMenu151RunsItsCommands)
{
    // With an empty clipboard and nothing typed, Paste, Undo and Redo are disabled; the selection
    // enables Cut and Copy.
    QGuiApplication::clipboard()->clear();
    view_->editor().select({0, 0}, {4, 0});
    // Made without a parent, so the test owns the menu and has to delete it.
    std::unique_ptr<QMenu> menu(view_->createPopupMenu(nullptr));
    EXPECT_EQ(menu->objectName(), QStringLiteral("151"));
    QStringList texts;
    QStringList enabled;
    for (QAction *action : menu->actions()) {
        texts << action->text();
        // An action carries its command's number as its object name, which ties the entry to the
        // command without relying on its text.
        if (action->isEnabled())
            enabled << action->objectName();
    }
    EXPECT_EQ(texts, (QStringList{"Undo", "Redo", "Cut", "Copy", "Paste", "Find", "Find in Files", "Replace"}));
    EXPECT_EQ(enabled, (QStringList{"57635", "57634", "57636", "32772", "57641"}));
    // Counted from 0, the fourth entry is Copy.
    menu->actions().at(3)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("LOOP"));
}

TEST_F(CommandTest, SavingAnUntitledSourceAsksForItsName)
{
    CEditorDoc untitled(environment_);
    untitled.SetTitle("80511");
    // A second view on the same host. Making it active is what sends its document's title to the
    // host.
    CEditorView view(untitled, &host_);
    view.setActive(true);
    EXPECT_EQ(host_.title_, "80511");
    QTest::keyClicks(&view, "NOP");
    QTest::keyClick(&view, Qt::Key_Return);
    // The star marks changes that are not saved yet; it goes when the file is written.
    EXPECT_EQ(host_.title_, "80511 *");
    const std::string path = file("first");
    // The handler has to be in place before Save runs, because the modal dialog keeps runCommand
    // from returning until it is closed.
    guitest::onNextModal([&](QWidget *dialog) {
        auto *fileDialog = qobject_cast<QFileDialog *>(dialog);
        ASSERT_NE(fileDialog, nullptr);
        fileDialog->selectFile(QString::fromStdString(path));
        // accept is protected in QFileDialog but public in QDialog. It is virtual, so the call
        // through the base still runs the file dialog's own version.
        static_cast<QDialog *>(fileDialog)->accept();
    });
    EXPECT_TRUE(view.runCommand(cmd::Save));
    // The name was chosen without an extension, and saving adds .a51.
    EXPECT_EQ(untitled.GetPathName(), path + ".a51");
    EXPECT_EQ(suite_test::fileBytes(path + ".a51"), "NOP\n");  // a new file: LF
    EXPECT_EQ(host_.title_, "first.a51");

    // A named source is saved under its name.
    QTest::keyClick(&view, 'X');
    view.runCommand(cmd::Save);
    // The last line is written as it stands, with no line break added after the X.
    EXPECT_EQ(suite_test::fileBytes(path + ".a51"), "NOP\nX");
}

TEST_F(CommandTest, AnUpdateBringsTheProgramCounterLineIntoSight)
{
    std::string text;
    // The path is in capitals and the document's is not: the two are matched without regard to
    // case.
    petrel::testing::SourceFile source{"/SRC/LOOP.A51", {}};
    for (int i = 0; i < 300; ++i) {
        text += "  NOP\n";
        // Code on lines 200 (at 0) and 205 (at 1).
        source.lines.push_back(
            {"  NOP", i == 200 || i == 205 ? std::vector<std::uint8_t>{0x00} : std::vector<std::uint8_t>{}});
    }
    // This test needs a longer source than the fixture's, so it repeats the steps of reset with
    // its own text.
    newSession();
    makeView();
    start(text, {3, 0});
    doc_->SetPathName("/src/loop.a51");
    // The second file's NOP follows at address 2, a place for the program counter outside this
    // source.
    assembleAndStart({source, {"/src/other.a51", {{"  NOP", {0x00}}}}});
    view_->OnUpdate();
    EXPECT_EQ(view_->editor().topLine(), 199);
    EXPECT_EQ(view_->editor().caret(), (TextPosition{0, 200}));
    // Within sight the view stays; another file or a stopped session moves nothing.
    simulator_->SetPC(1);
    view_->OnUpdate();
    EXPECT_EQ(view_->editor().topLine(), 199);
    EXPECT_EQ(view_->editor().caret(), (TextPosition{0, 205}));
    view_->editor().select({0, 10}, {0, 10});
    simulator_->SetPC(2);
    view_->OnUpdate();
    simulator_->SetPC(0);
    simulator_->Stop();
    view_->OnUpdate();
    EXPECT_EQ(view_->editor().caret(), (TextPosition{0, 10}));
}

TEST_F(CommandTest, AnUpdateTakesTheFontSizeOfTheSettings)
{
    const int height = view_->lineHeight();
    environment_.fontSize_ = 16;
    view_->OnUpdate();
    const int largest = view_->lineHeight();
    EXPECT_GT(largest, height);
    // The number of visible lines has to be worked out again from the new height, or scrolling
    // would still count by the old one.
    EXPECT_EQ(view_->editor().visibleLines(), view_->viewport()->height() / largest);
    environment_.fontSize_ = 99;  // beyond the range: its largest size
    view_->OnUpdate();
    // Size 16 is already the largest, so 99 gives the same height.
    EXPECT_EQ(view_->lineHeight(), largest);
}

}  // namespace
