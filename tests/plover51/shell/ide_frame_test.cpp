/*
 * Drives the IDE's main frame in a running application and checks its bars, panes, combos, title
 * and message boxes, along with the profile values that outlive it. Tests that need a debug or
 * project side assign configure before start(), and the lambdas installed there refer to locals of
 * the test. Questions go to a prompter object instead of the screen, so an answer is queued before
 * the call that asks. Input reaches the frame through a widget, a direct call, a sent message or a
 * posted one; after a posted one the event loop has to run before the result can be checked.
 */
#include "ide_fixture.h"

#include "plover51/shell/docking_bar.h"
#include "plover51/shell/frame_commands.h"
#include "plover51/shell/plover_exception.h"
#include "plover51/editor/source_doc.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>
#include <QToolBar>

using namespace plover51;
using namespace plover51::test;

namespace {

// Renders the label and samples a pixel near its corner, so the tests compare the colour really
// drawn, however the pane comes to set it.
QColor paneBackground(QLabel &pane) { return pane.grab().toImage().pixelColor(2, 2); }

}  // namespace

using FrameTest = IdeTest;

TEST_F(FrameTest, AFirstStartShowsTheProjectManagerAndOutputBarsInWorkbookMode)
{
    ASSERT_TRUE(start());
    const struct {
        int id;
        const char *title;
        bool shown;
        Qt::DockWidgetArea area;
    } bars[] = {
        {TtyBarId, "TTY", false, Qt::RightDockWidgetArea},
        {ProjectManagerBarId, "Project Manager", true, Qt::LeftDockWidgetArea},
        {OutputBarId, "Output Manager", true, Qt::BottomDockWidgetArea},
        {MemoryBarId, "MemPage Manager", false, Qt::BottomDockWidgetArea},
        {SfrBarId, "Sfr Manager", false, Qt::BottomDockWidgetArea},
    };
    for (const auto &b : bars) {
        DockingBar *bar = frame().bar(b.id);
        ASSERT_NE(bar, nullptr) << b.id;
        // QMainWindow's saveState() and restoreState() identify docks by object name. A bar with a
        // changed name would no longer match layouts stored earlier.
        EXPECT_EQ(bar->objectName(), QString::number(b.id));
        EXPECT_EQ(bar->windowTitle(), QString::fromLatin1(b.title));
        // isHidden() tells whether the bar itself was hidden, whereas isVisible() would also
        // depend on its parent window being on screen.
        EXPECT_EQ(!bar->isHidden(), b.shown) << b.title;
        EXPECT_EQ(frame().dockWidgetArea(bar), b.area) << b.title;
    }
    EXPECT_EQ(frame().mdiArea()->viewMode(), QMdiArea::TabbedView);
    for (const char *id : {"59392", "59396", "59397", "59398", "59399"})
        EXPECT_NE(frame().findChild<QToolBar *>(QString::fromLatin1(id)), nullptr) << id;

    // Closing writes the layout values back.
    frame().bar(TtyBarId)->show();
    // The TTY bar started hidden and was shown just before this, so the 1 expected for it proves
    // that closing stores the current state and not the one read at the start.
    frame().close();
    // The default of -1 keeps a missing value apart from a stored 0, which matters for the SFR
    // bar, where 0 is the expected result.
    EXPECT_EQ(GetProfileInt(QStringLiteral("WindowLayout"), QStringLiteral("TTYWindowVisible"), -1), 1);
    EXPECT_EQ(GetProfileInt(QStringLiteral("WindowLayout"), QStringLiteral("ProjectManagerVisible"), -1), 1);
    EXPECT_EQ(GetProfileInt(QStringLiteral("WindowLayout"), QStringLiteral("SfrManagerVisible"), -1), 0);
    EXPECT_EQ(GetProfileInt(QStringLiteral("WindowLayout"), QStringLiteral("WorkbookMode"), -1), 1);
    EXPECT_EQ(GetProfileInt(QStringLiteral("WindowLayout"), QStringLiteral("WorkbookIcons"), -1), 1);
}

TEST_F(FrameTest, CommandsOfLaterPartsAreThereButDisabled)
{
    ASSERT_TRUE(start());
    platform::CommandTable &commands = frame().commands();
    commands.update();
    for (int id : {cmd::Build, cmd::StepInto, cmd::NewProject, cmd::FindInFiles})
        EXPECT_FALSE(commands.action(id)->isEnabled()) << id;
    for (int id : {cmd::ToggleIdeMode, cmd::ProjectWindow, cmd::OutputWindow, cmd::AppAbout})
        EXPECT_TRUE(commands.action(id)->isEnabled()) << id;
    // The SFR and memory windows belong to RUN/DEBUG mode.
    EXPECT_FALSE(commands.action(cmd::SfrWindow)->isEnabled());
    EXPECT_FALSE(commands.action(cmd::MemoryWindow)->isEnabled());
    EXPECT_TRUE(commands.action(cmd::OutputWindow)->isChecked());
    // There is no second update() before the last check, so the action has to show the bar's new
    // state by the time execute() returns.
    EXPECT_TRUE(commands.execute(cmd::OutputWindow));
    EXPECT_TRUE(frame().bar(OutputBarId)->isHidden());
    EXPECT_FALSE(commands.action(cmd::OutputWindow)->isChecked());
}

TEST_F(FrameTest, TheCaretPaneSwitchesToItsShortFormAtLine10000)
{
    ASSERT_TRUE(start());
    QLabel *caret = frame().pane(CaretPaneId);
    // Until a position arrives the pane holds a zero-padded text, a different form from the ones
    // written later.
    EXPECT_EQ(caret->text(), QStringLiteral("Line 0000  Col 00000"));
    // The line is shown as given, but the column counts from zero: 4 appears as Col 5. 9999 is the
    // last line with the long word, and 10000 the first with Ln.
    frame().OnCaretPosition(9999, 4);
    EXPECT_EQ(caret->text(), QStringLiteral("Line 9999 Col 5"));
    frame().OnCaretPosition(10000, 4);
    EXPECT_EQ(caret->text(), QStringLiteral("Ln 10000 Col 5"));
    // An unchanged position does not write the pane.
    caret->setText(QStringLiteral("kept"));
    // The marker text would be overwritten if the frame wrote the pane for the same line and
    // column again.
    frame().OnCaretPosition(10000, 4);
    EXPECT_EQ(caret->text(), QStringLiteral("kept"));
    // The message reaches the pane as well.
    platform::sendMessage(frame().handle(), 1361, 12, 0);
    EXPECT_EQ(caret->text(), QStringLiteral("Line 12 Col 1"));
}

TEST_F(FrameTest, TwoStatusErrorsStartOneTimer)
{
    ASSERT_TRUE(start());
    QLabel *message = frame().pane(MessagePaneId);
    // Taken before the error, as the colour that has to come back once the timer has fired.
    const QColor normal = paneBackground(*message);
    frame().ShowStatusError(QStringLiteral("Cannot read memory page"));
    EXPECT_TRUE(frame().IsTimerRunning(IDT_STATUS_ERROR));
    EXPECT_EQ(paneBackground(*message), QColor(255, 0, 0));
    EXPECT_EQ(message->text(), QStringLiteral("Cannot read memory page"));
    EXPECT_EQ(prompter.asked().size(), 1u);  // the beep
    QTest::qWait(200);
    // Measured after 200 ms have passed. A restarted timer would have its full interval left
    // again, which is more than this value, and the comparison below would fail.
    const int left = frame().TimerRemainingMs(IDT_STATUS_ERROR);
    // A posted message is handled later by the event loop, so its text travels in a shared payload
    // that stays alive until then.
    platform::postMessage(frame().handle(), 1364, 0, 0, std::make_shared<platform::TextPayload>("second"));
    ASSERT_TRUE(guitest::processEventsUntil([&] { return message->text() == QStringLiteral("second"); }));
    // The first error's timer runs on; it was not started again.
    EXPECT_TRUE(frame().IsTimerRunning(IDT_STATUS_ERROR));
    EXPECT_LE(frame().TimerRemainingMs(IDT_STATUS_ERROR), left);
    // Calling the handler directly saves waiting for the interval to run out. It has to stop the
    // timer itself as well as restore the background.
    frame().OnTimer(IDT_STATUS_ERROR);
    EXPECT_FALSE(frame().IsTimerRunning(IDT_STATUS_ERROR));
    EXPECT_EQ(paneBackground(*message), normal);
}

TEST_F(FrameTest, TheEleventhFindTextPushesOutTheOldest)
{
    ASSERT_TRUE(start());
    QComboBox *find = frame().findCombo();
    ASSERT_EQ(find->objectName(), QStringLiteral("32896"));
    // A text joins the list when the edit field loses the focus. Sending the event straight to the
    // line edit makes this independent of which window the desktop has made active.
    auto enter = [&](const QString &text) {
        find->setEditText(text);
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(find->lineEdit(), &out);
    };
    // The list holds ten, newest first. After eleven entries text1 has dropped out, text11 is at
    // index 0 and text2 at index 9; the profile keys count from 1, so they are Find1 and Find10.
    for (int i = 1; i <= 11; ++i)
        enter(QStringLiteral("text%1").arg(i));
    ASSERT_EQ(find->count(), 10);
    EXPECT_EQ(find->itemText(0), QStringLiteral("text11"));
    EXPECT_EQ(find->itemText(9), QStringLiteral("text2"));
    EXPECT_EQ(GetProfileString(QStringLiteral("Settings/Find"), QStringLiteral("Find1"), {}), "text11");
    EXPECT_EQ(GetProfileString(QStringLiteral("Settings/Find"), QStringLiteral("Find10"), {}), "text2");

    // text9 stands at index 2, behind text11 and text10. Entering it again moves it to the front
    // instead of adding a copy, so the count stays at 10 and text11 slips to index 1.
    enter(QStringLiteral("text9"));  // the third
    EXPECT_EQ(find->count(), 10);
    EXPECT_EQ(find->itemText(0), QStringLiteral("text9"));
    EXPECT_EQ(find->itemText(1), QStringLiteral("text11"));
    EXPECT_EQ(find->currentIndex(), 0);
    EXPECT_EQ(GetProfileString(QStringLiteral("Settings/Find"), QStringLiteral("Find1"), {}), "text9");

    // The next start reads them back.
    stop();
    keepSettings();
    ASSERT_TRUE(start());
    // The combo is fetched anew, because the pointer taken above belongs to the frame of the first
    // start.
    EXPECT_EQ(frame().findCombo()->count(), 10);
    EXPECT_EQ(frame().findCombo()->itemText(0), QStringLiteral("text9"));
}

namespace {

// Outcomes that the debug hooks look up each time they are called, so one running application can
// be taken through several failures. A mode of -1 means that setDocumentsMode has not been called
// since the last reset.
struct DebugScript {
    bool build = true;
    bool throwOnBuild = false;
    bool session = true;
    int mode = -1;
};

}  // namespace

TEST_F(FrameTest, AFailedDebugEntryLeavesModeLayoutsAndComboAsTheyWere)
{
    DebugScript script;
    // The hooks capture by reference: they see each later change of script, and they use app only
    // when called, after start() has set it up.
    configure = [&](IdeHooks &hooks) {
        hooks.debug.buildAndDownload = [&] {
            if (script.throwOnBuild)
                throw CPloverException();
            return script.build;
        };
        hooks.debug.startSession = [&] {
            if (script.session)
                app->mainFrame()->SetDebugState(ReadyAtEntry);
            return script.session;
        };
        // With this state the frame agrees to leave debug mode and ends in NoSession. The next
        // test reports Paused at the same point and is refused.
        hooks.debug.stopDebugging = [&] { app->mainFrame()->SetDebugState(ReadyAtEntry); };
        hooks.debug.setDocumentsMode = [&](int mode) { script.mode = mode; };
    };
    ASSERT_TRUE(start());
    QComboBox *mode = frame().modeCombo();

    // Without a source there is nothing to debug.
    mode->setCurrentIndex(1);
    EXPECT_EQ(mode->currentIndex(), 0);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Open a source project or source file to debug."});
    EXPECT_EQ(prompter.asked()[0].caption, "Plover Warning -- no source project or file");

    suite_test::ScratchDir::writeFile(scratch / "main.asm", "        NOP\n");
    ASSERT_NE(app->documents().openDocumentFile(QString::fromStdString(scratch / "main.asm")), nullptr);
    // Showing the TTY bar makes the live layout differ from that of the first start. A failed
    // entry that loaded a stored layout on its way would hide the bar again and be noticed.
    frame().bar(TtyBarId)->show();
    const QByteArray buildLayout = GetProfileBytes(QStringLiteral("Build/Layout"));
    const QByteArray debugLayout = GetProfileBytes(QStringLiteral("Debug/Layout"));
    // With an empty baseline the comparisons below would hold even if no layout had ever been
    // stored.
    ASSERT_FALSE(buildLayout.isEmpty());
    const QByteArray bars = frame().saveState();

    // Each row breaks one step only. The throwing build has build set to true, so the exception
    // alone has to stop the entry.
    const struct {
        const char *name;
        bool build, throwOnBuild, session;
    } failures[] = {
        {"build fails", false, false, true},
        {"build throws", true, true, true},
        {"session does not start", true, false, false},
    };
    for (const auto &f : failures) {
        SCOPED_TRACE(f.name);
        // Putting mode back to -1 makes the last check of the loop speak for this attempt alone.
        // Both no call and a call with 0 are accepted there; only a switch of the documents to 1
        // is wrong.
        script = {f.build, f.throwOnBuild, f.session, -1};
        mode->setCurrentIndex(1);
        EXPECT_EQ(mode->currentIndex(), 0);
        EXPECT_EQ(frame().IdeMode(), 0);
        EXPECT_EQ(GetProfileBytes(QStringLiteral("Build/Layout")), buildLayout);
        EXPECT_EQ(GetProfileBytes(QStringLiteral("Debug/Layout")), debugLayout);
        EXPECT_EQ(frame().saveState(), bars);
        EXPECT_FALSE(frame().bar(TtyBarId)->isHidden());
        EXPECT_NE(script.mode, 1);
    }

    // A debug entry that works swaps the layouts, and leaving swaps back.
    script = {};
    // This time the mode is set by call and the combo has to follow, the reverse of the way taken
    // in the loop.
    ASSERT_TRUE(frame().SetIdeMode(1));
    EXPECT_EQ(mode->currentIndex(), 1);
    EXPECT_EQ(script.mode, 1);
    EXPECT_TRUE(frame().bar(TtyBarId)->isHidden());  // the debug layout of the first start
    // Each mode keeps its own set of bars. The SFR bar shown here goes into the debug layout: it
    // is hidden after the return to mode 0, where the TTY bar reappears, and is back on the next
    // entry.
    frame().bar(SfrBarId)->show();
    ASSERT_TRUE(frame().SetIdeMode(0));
    EXPECT_EQ(mode->currentIndex(), 0);
    EXPECT_EQ(frame().DebugState(), NoSession);
    EXPECT_FALSE(frame().bar(TtyBarId)->isHidden());
    EXPECT_TRUE(frame().bar(SfrBarId)->isHidden());
    ASSERT_TRUE(frame().SetIdeMode(1));
    EXPECT_FALSE(frame().bar(SfrBarId)->isHidden());
    stop();  // before the script goes
}

TEST_F(FrameTest, LeavingDebugModeWhileTheTargetCannotBeResetKeepsIt)
{
    configure = [&](IdeHooks &hooks) {
        hooks.debug.buildAndDownload = [] { return true; };
        hooks.debug.startSession = [] { return true; };
        // Paused stands for a target that did not get back to its entry point. Leaving is then
        // refused, and both the mode and the combo stay at 1.
        hooks.debug.stopDebugging = [&] { app->mainFrame()->SetDebugState(Paused); };
    };
    ASSERT_TRUE(start());
    suite_test::ScratchDir::writeFile(scratch / "main.asm", "        NOP\n");
    ASSERT_NE(app->documents().openDocumentFile(QString::fromStdString(scratch / "main.asm")), nullptr);
    ASSERT_TRUE(frame().SetIdeMode(1));
    EXPECT_FALSE(frame().SetIdeMode(0));
    EXPECT_EQ(frame().IdeMode(), 1);
    EXPECT_EQ(frame().modeCombo()->currentIndex(), 1);
}

TEST_F(FrameTest, AFileChangedOnDiskAsksOnce)
{
    ASSERT_TRUE(start());
    const std::string path = scratch / "main.asm";
    suite_test::ScratchDir::writeFile(path, "old\n");
    auto *document = qobject_cast<ZSourceDoc *>(app->documents().openDocumentFile(QString::fromStdString(path)));
    ASSERT_NE(document, nullptr);
    // Nothing has changed since the file was opened, so this check must not ask.
    frame().OnCheckFilesChanged();
    EXPECT_TRUE(prompter.asked().empty());

    // Sets the write time explicitly, 10 and then 20 seconds ahead. Writes that follow each other
    // closely could otherwise carry the same time stamp and pass as unchanged.
    auto touch = [&](const char *text, int seconds) {
        suite_test::ScratchDir::writeFile(path, text);
        std::filesystem::last_write_time(path,
                                         std::filesystem::file_time_type::clock::now() + std::chrono::seconds(seconds));
    };
    touch("changed\n", 10);
    prompter.answer(platform::Answer::No);
    frame().OnCheckFilesChanged();
    // The first check was answered with No. That settles this change: the second check asks
    // nothing and the document keeps its old text.
    frame().OnCheckFilesChanged();
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(boxTexts()[0],
              path + "\r\nhas been changed outside the editor.\r\nWould you like to update from the disk ?");
    EXPECT_EQ(document->text(), QByteArray("old\n"));

    touch("again\n", 20);
    prompter.answer(platform::Answer::Yes);
    frame().OnCheckFilesChanged();
    EXPECT_EQ(boxTexts().size(), 2u);
    EXPECT_EQ(document->text(), QByteArray("again\n"));
    EXPECT_FALSE(document->isModified());
    // Reading the file again also has to take over its new time, or this check would ask a third
    // time.
    frame().OnCheckFilesChanged();
    EXPECT_EQ(boxTexts().size(), 2u);
}

// A changed file that cannot be read again (a folder took its name, or it
// is gone) is asked about once; its next change is asked about again.
TEST_F(FrameTest, AFileThatCannotBeReadAgainIsAskedAboutOnce)
{
    ASSERT_TRUE(start());
    const std::string path = scratch / "main.asm";
    suite_test::ScratchDir::writeFile(path, "old\n");
    auto *document = qobject_cast<ZSourceDoc *>(app->documents().openDocumentFile(QString::fromStdString(path)));
    ASSERT_NE(document, nullptr);
    const std::string question =
        path + "\r\nhas been changed outside the editor.\r\nWould you like to update from the disk ?";
    // Counts this question only, so that other boxes, such as one about a failed read, do not
    // disturb the numbers.
    const auto questions = [&] {
        const std::vector<std::string> texts = boxTexts();
        return std::count(texts.begin(), texts.end(), question);
    };

    std::filesystem::remove(path);
    // Creates path itself as a folder, with another inside it, so the name exists but cannot be
    // read as a text file.
    std::filesystem::create_directories(path + "/inner");
    prompter.answer(platform::Answer::Yes);
    // The answer is Yes, yet reading fails. The change still counts as dealt with, so three checks
    // give one question and the old text stays.
    for (int check = 0; check < 3; ++check)
        frame().OnCheckFilesChanged();
    EXPECT_EQ(questions(), 1);
    EXPECT_EQ(document->text(), QByteArray("old\n"));

    // Readable again, with other text: asked, and read.
    std::filesystem::remove_all(path);
    suite_test::ScratchDir::writeFile(path, "new\n");
    prompter.answer(platform::Answer::Yes);
    frame().OnCheckFilesChanged();
    EXPECT_EQ(questions(), 2);
    EXPECT_EQ(document->text(), QByteArray("new\n"));

    // Gone: its status cannot be read, which is a change, asked about once.
    std::filesystem::remove(path);
    prompter.answer(platform::Answer::No);
    for (int check = 0; check < 3; ++check)
        frame().OnCheckFilesChanged();
    EXPECT_EQ(questions(), 3);
}

// The question's event loop may close other documents: one closed meanwhile
// is not asked about.
TEST_F(FrameTest, ADocumentClosedDuringAQuestionIsPassedOver)
{
    // Declared before the ScopedPrompter that installs it, and so destroyed after it: the
    // installed prompter never outlives its object.
    InterruptedPrompter closing;
    ASSERT_TRUE(start());
    std::vector<platform::Document *> documents;
    for (const char *name : {"a.asm", "b.asm"}) {
        suite_test::ScratchDir::writeFile(scratch / name, "old\n");
        documents.push_back(app->documents().openDocumentFile(QString::fromStdString(scratch / name)));
        ASSERT_NE(documents.back(), nullptr);
    }
    // Both files change only after both documents are open, so a single check finds two
    // candidates.
    for (const char *name : {"a.asm", "b.asm"}) {
        suite_test::ScratchDir::writeFile(scratch / name, "changed\n");
        std::filesystem::last_write_time(scratch / name,
                                         std::filesystem::file_time_type::clock::now() + std::chrono::seconds(10));
    }
    // Closes b.asm while the question about a.asm is still up. The check must notice this before
    // it turns to the second document.
    closing.duringNextBox = [&] { app->documents().closeDocument(documents[1]); };
    const platform::ScopedPrompter scoped(closing);
    frame().OnCheckFilesChanged();
    ASSERT_EQ(closing.messageTexts().size(), 1u);
    // rfind() with position 0 can match only at the start, so this tests that the text begins with
    // the path of a.asm.
    EXPECT_EQ(closing.messageTexts()[0].rfind(scratch / "a.asm", 0), 0u);
}

TEST_F(FrameTest, TheTitleFollowsTheActiveProject)
{
    std::string active;
    // The hook returns whatever active holds at the time of the call, so the test can change the
    // project without a restart.
    configure = [&](IdeHooks &hooks) { hooks.project.activeProjectPath = [&] { return active; }; };
    ASSERT_TRUE(start());
    EXPECT_EQ(frame().windowTitle(), QStringLiteral("Plover51"));
    active = scratch / "Work/blink/blink.zpr";
    // The title is not renewed until this message is handled. No project file is written here: the
    // name comes from the path alone, without folder and extension.
    platform::postMessage(frame().handle(), 1378);
    EXPECT_TRUE(guitest::processEventsUntil([&] { return frame().windowTitle() == "Plover51 - blink"; }));
    // The hook refers to the local active, so the application has to stop before that goes out of
    // scope.
    stop();
}
