// The Output bar, the error document, Find in Files and the workspace in
// the main IDE started for real, offscreen.

#include "platform/files.h"
#include "plover51/editor/line_markers.h"
#include "plover51/editor/source_doc.h"
#include "plover51/editor/source_view.h"
#include "plover51/output/error_doc.h"
#include "plover51/output/find_in_files_dlg.h"
#include "plover51/output/output_panes.h"
#include "plover51/output/output_parts.h"
#include "plover51/shell/docking_bar.h"
#include "plover51/shell/workspace_manager.h"

#include "ide_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using namespace plover51;
using namespace plover51::test;

namespace {

// Owns the two parts that work on the application object of the base fixture: the output parts and
// the workspace manager. Tests call startIde first, because bar() and `workspace` have nothing
// behind them until then.
class OutputTest : public IdeTest {
protected:
    // The base teardown runs while both parts still exist. They go afterwards, the workspace
    // manager before the output parts, which is the reverse of how startIde makes them.
    void TearDown() override
    {
        IdeTest::TearDown();
        workspace.reset();
        output.reset();
    }
    // The program's parts, as main makes them, around a real start.
    bool startIde()
    {
        // Both parts must be in place before InitInstance runs: the restart tests find their
        // documents open again as soon as this function returns.
        app = std::make_unique<CPLOVERApp>();
        output = std::make_unique<OutputParts>(*app);
        workspace = std::make_unique<ZWorkspaceManager>(*app);
        return app->InitInstance();
    }
    // Ends the session and begins another in the same process. stop() comes before the resets so
    // that the parts are still there while the old session shuts down. The function returns void
    // because ASSERT_TRUE cannot be used in one that returns a value.
    void restart()
    {
        stop();
        workspace.reset();
        output.reset();
        ASSERT_TRUE(startIde());
    }
    ZOutputManager &bar() { return *output->outputBar(); }
    std::string write(const std::string &name, const std::string &text) { return scratch.write(name, text); }
    // A source of 200 lines, for carets far down.
    static std::string longSource()
    {
        std::string text;
        for (int i = 1; i <= 200; ++i)
            text += "        nop ; line " + std::to_string(i) + "\n";
        return text;
    }
    // Keeps the event loop turning for at least `ms` milliseconds. processEvents returns early
    // when nothing is pending, so the clock, not the call, decides when the wait is over. Tests
    // use it before checking results that arrive through events.
    static void settle(int ms = 50)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Double-clicks the pane's line (0-based).
    static void doubleClickLine(ZOutputEdit &pane, int line)
    {
        // Scintilla turns the line into a text position and then into a pixel row of the viewport.
        // The small offsets put the click inside the row instead of on its edge. Nothing scrolls
        // here, so the line must already be visible.
        const long position = pane.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const int y = static_cast<int>(pane.SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, position));
        QTest::mouseDClick(pane.viewport(), Qt::LeftButton, {}, QPoint(20, y + 3));
    }
    std::unique_ptr<OutputParts> output;
    std::unique_ptr<ZWorkspaceManager> workspace;
};

}  // namespace

TEST_F(OutputTest, AnErrorFileReplacesTheBuildPaneTextAndShowsTheOutputBar)
{
    ASSERT_TRUE(startIde());
    // Hidden first, so that finding the bar visible later proves that opening the error file
    // brought it up.
    frame().bar(OutputBarId)->hide();
    BuildWnd &pane = *bar().buildPane();
    pane.AppendText("old text\n");
    const std::string first = write("a.err", "\"a.asm\" 3 undefined symbol\r\n1 error\r\n");
    const std::string second = write("b.err", "\"b.asm\" 9 bad operand\n");

    platform::Document *document = app->documents().openDocumentFile(QString::fromStdString(first));
    ASSERT_NE(qobject_cast<ZErrorDoc *>(document), nullptr);
    // The whole file replaces "old text", with its CRLF line ends kept as they are.
    EXPECT_EQ(pane.text().toStdString(), "\"a.asm\" 3 undefined symbol\r\n1 error\r\n");
    EXPECT_TRUE(pane.isReadOnly());
    settle();
    EXPECT_FALSE(frame().bar(OutputBarId)->isHidden());

    // Opening another error file gives back the same document object with new contents, so
    // pointers to the error document stay valid across builds.
    EXPECT_EQ(app->documents().openDocumentFile(QString::fromStdString(second)), document);
    EXPECT_EQ(pane.text().toStdString(), "\"b.asm\" 9 bad operand\n");
    EXPECT_EQ(app->errorDocument(), document);
}

TEST_F(OutputTest, ADoubleClickOnAnErrorLineOpensTheFileAtTheLine)
{
    ASSERT_TRUE(startIde());
    const std::string source = write("m.asm", "nop\nnop\nmov a,#1\nnop\n");
    BuildWnd &pane = *bar().buildPane();
    pane.AppendText("Successful build.\n\"" + source + "\" 3 undefined symbol: TH3\n");

    doubleClickLine(pane, 0);  // the summary line names nothing
    settle();
    EXPECT_TRUE(app->documents().documents().isEmpty());

    doubleClickLine(pane, 1);
    settle();
    ASSERT_EQ(app->documents().documents().size(), 1);
    EXPECT_EQ(BuildErrorMark().path.toStdString(), source);
    // The mark keeps the number as the message prints it, counted from 1, while editor carets in
    // these tests count from 0. The rest of the message, after the number, goes to the message
    // pane.
    EXPECT_EQ(BuildErrorMark().line, 3);
    EXPECT_EQ(frame().pane(MessagePaneId)->text(), QStringLiteral("undefined symbol: TH3"));
}

TEST_F(OutputTest, ClearWindowOnTheBarClearsTheActivePaneOnly)
{
    ASSERT_TRUE(startIde());
    bar().buildPane()->AppendText("build\n");
    bar().findPane()->AppendText("found\n");
    // Tab 1 is the find pane. Clearing follows the active tab, so the build text has to survive.
    bar().ActivatePane(1);
    EXPECT_EQ(bar().GetActivePane(), bar().findPane());
    bar().ClearActivePane();
    EXPECT_TRUE(bar().findPane()->text().isEmpty());
    EXPECT_EQ(bar().buildPane()->text(), QStringLiteral("build\n"));
    // An index without a tab is ignored and the active pane stays the find pane.
    bar().ActivatePane(5);  // no such tab
    EXPECT_EQ(bar().GetActivePane(), bar().findPane());
}

TEST_F(OutputTest, AppendingLeavesTheEditorsCaretWhereItWas)
{
    ASSERT_TRUE(startIde());
    const std::string source = write("e.asm", "line one\nline two\nline three\n");
    auto *view =
        qobject_cast<ZSourceView *>(app->documents().openDocumentFile(QString::fromStdString(source))->firstView());
    ASSERT_NE(view, nullptr);
    view->setCursorPosition(1, 4);
    bar().buildPane()->AppendText("Assembling e.asm\nmore\n");
    int line = 0;
    int column = 0;
    view->getCursorPosition(&line, &column);
    EXPECT_EQ(std::make_pair(line, column), std::make_pair(1, 4));
}

TEST_F(OutputTest, FindInFilesFillsThePaneAndADoubleClickOpensTheHit)
{
    ASSERT_TRUE(startIde());
    const std::string source = write("src/sub/Timer.asm", "mov a,#1\n\tmov TMOD,#21h\n");
    // The search takes its options from the profile, so they are stored before StartSearch. With
    // CaseSensitive at 0, the keyword "tmod" has to match "TMOD" in the source.
    WriteProfileString(QStringLiteral("FindInFiles"), QStringLiteral("SelectedKeyword"), "tmod");
    WriteProfileString(QStringLiteral("FindInFiles"), QStringLiteral("SelectedFilter"), "*.asm");
    WriteProfileString(QStringLiteral("FindInFiles"), QStringLiteral("SelectedPath"), scratch / "src");
    WriteProfileInt(QStringLiteral("FindInFiles"), QStringLiteral("CaseSensitive"), 0);
    ASSERT_TRUE(output->StartSearch());
    // The search goes on after StartSearch returns and needs the event loop. This waits for at
    // most 200 rounds of about 10 ms, roughly two seconds, and leaves as soon as the job stops.
    // The extra settle afterwards lets remaining events reach the pane.
    for (int i = 0; i < 200 && output->job().IsFindInFilesRunning(); ++i)
        settle(10);
    settle();
    const std::string folder = scratch / "src";
    // A hit shows the path relative to the searched folder, the line number counted from 1, and
    // the source line without its leading tab. The closing line repeats the keyword as typed, not
    // as found.
    EXPECT_EQ(bar().findPane()->text().toStdString(),
              "Seaching for [tmod] among [*.asm] files in [" + folder +
                  "]\n"
                  "sub/Timer.asm (2):  mov TMOD,#21h\n"
                  "Found : 1 occurrence of 'tmod' among [*.asm] files in [" +
                  folder + "]\n");

    // Row 1 is the hit, below the heading. Its relative name has to be joined with the searched
    // folder again, since the mark must hold the full path.
    doubleClickLine(*bar().findPane(), 1);
    settle();
    EXPECT_EQ(FindMark().path.toStdString(), source);
    EXPECT_EQ(FindMark().line, 2);
}

TEST_F(OutputTest, TheDialogKeepsItsHistoriesAndOptions)
{
    ASSERT_TRUE(startIde());
    // Gives the history one entry, so that accepting a new keyword has something to push down.
    WriteProfileString(QStringLiteral("FindInFiles"), QStringLiteral("Keyword0"), "old");
    ZFindInFilesDlg dialog(&frame());
    // The controls are looked up by object name. findChild gives null for an unknown name, hence
    // the assertion before the first use.
    auto *keyword = dialog.findChild<QComboBox *>(QStringLiteral("1020"));
    auto *patterns = dialog.findChild<QComboBox *>(QStringLiteral("1021"));
    auto *folder = dialog.findChild<QComboBox *>(QStringLiteral("1022"));
    ASSERT_TRUE(keyword && patterns && folder);
    // Nothing is stored for these two fields, so they show their defaults: the C patterns and the
    // current directory.
    EXPECT_EQ(patterns->currentText(), QStringLiteral("*.c;*.h"));
    EXPECT_EQ(folder->currentText(), QDir::currentPath());
    keyword->setEditText(QStringLiteral("new"));
    folder->setEditText(QStringLiteral("/w"));
    dialog.findChild<QCheckBox *>(QStringLiteral("1023"))->setChecked(true);
    // Accepting writes the fields to the profile, and ReadFindInFilesOptions reads them back from
    // there, not from the dialog.
    dialog.accept();
    const FindInFilesOptions options = ReadFindInFilesOptions();
    EXPECT_EQ(options.keyword, "new");
    EXPECT_EQ(options.folder, "/w");
    EXPECT_EQ(options.patterns, "*.c;*.h");
    EXPECT_TRUE(options.wholeWord);
    EXPECT_TRUE(options.caseSensitive);
    // "new" takes slot 0 and "old" moves to slot 1. Slot 2 is asked for with the default "x" but
    // yields an empty string, which shows that unused slots are written as empty instead of being
    // left out.
    EXPECT_EQ(GetProfileString(QStringLiteral("FindInFiles"), QStringLiteral("Keyword0"), {}), "new");
    EXPECT_EQ(GetProfileString(QStringLiteral("FindInFiles"), QStringLiteral("Keyword1"), {}), "old");
    EXPECT_EQ(GetProfileString(QStringLiteral("FindInFiles"), QStringLiteral("Keyword2"), "x"), "");
}

TEST_F(OutputTest, OpenDocumentsAndCaretsComeBackAfterARestart)
{
    keepSettings();
    ASSERT_TRUE(startIde());
    const std::string first = write("w/one.asm", longSource());
    const std::string second = write("w/two.c", "int x;\nint y;\n");
    auto open = [&](const std::string &path) {
        return qobject_cast<ZSourceView *>(
            app->documents().openDocumentFile(QString::fromStdString(path))->firstView());
    };
    open(first)->setCursorPosition(120, 7);
    ZSourceView *two = open(second);
    two->setCursorPosition(1, 2);
    // A modified document is not saved by saving the workspace.
    two->insert(QStringLiteral("changed "));
    // The tree is built from the live windows, without a save. Documents are numbered in the order
    // they were opened here, so Document-0 is the first file.
    const WorkspaceNode tree = workspace->BuildTree();
    const WorkspaceNode *document = tree.findChild("Frames")->findChild("ChildFrames")->findChild("Document-0");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->findChild("ViewFrame-0")->intValue("CursorPos"), 7 * 65536 + 120);
    // The answer has to be queued before restart(), because the question comes up while the old
    // session closes.
    prompter.answer(platform::Answer::No);  // the close asks about the change: not saved

    restart();
    QList<platform::Document *> documents = app->documents().documents();
    ASSERT_EQ(documents.size(), 2);
    for (platform::Document *d : documents) {
        auto *view = qobject_cast<ZSourceView *>(d->firstView());
        int line = 0;
        int column = 0;
        view->getCursorPosition(&line, &column);
        // The documents are told apart by path, so the order in which they are reopened does not
        // matter. The second caret is still (1, 2), as the inserted text did not move it.
        if (d->path().toStdString() == first)
            EXPECT_EQ(std::make_pair(line, column), std::make_pair(120, 7));
        else
            EXPECT_EQ(std::make_pair(line, column), std::make_pair(1, 2));
    }
    // The inserted "changed " must not have reached the disk, neither through the saved workspace
    // nor through the close.
    EXPECT_EQ(suite_test::fileBytes(second), "int x;\nint y;\n");
}

TEST_F(OutputTest, ADocumentInTwoWindowsComesBackInTwoWindows)
{
    keepSettings();
    ASSERT_TRUE(startIde());
    const std::string path = write("w/two.asm", longSource());
    platform::Document *document = app->documents().openDocumentFile(QString::fromStdString(path));
    ASSERT_NE(document, nullptr);
    qobject_cast<ZSourceView *>(document->firstView())->setCursorPosition(120, 7);
    // A second view of the same document has a caret of its own, so the two positions can be saved
    // and restored separately.
    auto *second = qobject_cast<ZSourceView *>(document->docTemplate()->createView(*document, true));
    ASSERT_NE(second, nullptr);
    second->setCursorPosition(3, 1);
    QMdiArea &before = *frame().mdiArea();
    // The sub-window is the parent of the view. Activating it here fixes which window has to be in
    // front after the restart.
    before.setActiveSubWindow(qobject_cast<QMdiSubWindow *>(second->parentWidget()));

    restart();
    const QList<platform::Document *> documents = app->documents().documents();
    // Both windows must belong to one document again, not to two documents with the same path.
    ASSERT_EQ(documents.size(), 1);
    const QList<QWidget *> views = documents.front()->views();
    ASSERT_EQ(views.size(), 2);
    EXPECT_EQ(frame().mdiArea()->subWindowList().size(), 2);
    std::vector<std::pair<int, int>> carets;
    for (QWidget *view : views) {
        int line = 0;
        int column = 0;
        qobject_cast<ZSourceView *>(view)->getCursorPosition(&line, &column);
        carets.emplace_back(line, column);
    }
    // Compared as an ordered list: the views have to return in the order in which they were made.
    EXPECT_EQ(carets, (std::vector<std::pair<int, int>>{{120, 7}, {3, 1}}));
    // The second window is the active one again.
    EXPECT_EQ(frame().mdiArea()->activeSubWindow()->widget(), views.back());

    // A further view in a listed frame gets a window of its own.
    ASSERT_TRUE(workspace->CloseWorkspace());
    WorkspaceNode root(WorkspaceRootName);
    WorkspaceNode &listed = root.child("Frames").child("ChildFrames").child("Document-0");
    listed.child("ViewFrame-0").setValue("DocPathName", path);
    listed.child("AdditionalViewPerFrame-0");
    workspace->RestoreTree(root);
    ASSERT_EQ(app->documents().documents().size(), 1);
    EXPECT_EQ(app->documents().documents().front()->views().size(), 2);
}

TEST_F(OutputTest, ANamedWorkspaceFileRoundTripsAndABrokenOneIsRefused)
{
    keepSettings();
    ASSERT_TRUE(startIde());
    const std::string source = write("n/one.asm", "nop\nnop\nnop\n");
    qobject_cast<ZSourceView *>(app->documents().openDocumentFile(QString::fromStdString(source))->firstView())
        ->setCursorPosition(2, 1);
    // Shown before the save and hidden before the load, so the bar can be visible at the end only
    // if the file brought it back.
    frame().bar(TtyBarId)->show();
    const std::string file = scratch / "n/mine.wsp";
    ASSERT_TRUE(workspace->SaveWorkspace(file));
    EXPECT_EQ(workspace->recentWorkspaces(), QStringList{QString::fromStdString(file)});
    // An unreadable file becomes an empty string here, so the searches below fail as ordinary
    // expectations.
    const std::string saved = suite_test::fileBytes(file).value_or("");
    EXPECT_NE(saved.find("[WorkState_v1_1.WindowLayout]\r\n"), std::string::npos);
    EXPECT_NE(saved.find("TTYWindowVisible=True\r\n"), std::string::npos);
    EXPECT_NE(saved.find("CursorPos=" + std::to_string(65536 + 2) + "\r\n"), std::string::npos);

    ASSERT_TRUE(workspace->CloseWorkspace());
    frame().bar(TtyBarId)->hide();
    EXPECT_TRUE(app->documents().documents().isEmpty());
    ASSERT_TRUE(workspace->LoadWorkspace(file, false));
    EXPECT_EQ(app->documents().documents().size(), 1);
    EXPECT_FALSE(frame().bar(TtyBarId)->isHidden());

    // A file that cannot be written is said with the reason.
    EXPECT_FALSE(workspace->SaveWorkspace(scratch / "n/missing/x.wsp"));
    EXPECT_EQ(boxTexts().back(), "Cannot save the workspace " + (scratch / "n/missing/x.wsp") +
                                     ": No such file or directory.");

    // Sections and values are well formed, but none of the workspace sections is there. The load
    // is refused before the open document is touched.
    const std::string broken = write("n/broken.wsp", "[Something]\r\nx=1\r\n");
    EXPECT_FALSE(workspace->LoadWorkspace(broken, false));
    EXPECT_EQ(boxTexts().back(), "Invalid workspace. Operation has been cancelled.");
    EXPECT_EQ(app->documents().documents().size(), 1);  // nothing changed

    // A file far larger than a workspace can be is refused unread, and the
    // message names it.
    std::string huge = saved;
    while (huge.size() <= platform::kMaxSmallFileBytes)
        huge += "[WorkState_v1_1.Padding]\r\nx=1\r\n";
    const std::string large = write("n/large.wsp", huge);
    EXPECT_FALSE(workspace->LoadWorkspace(large, false));
    EXPECT_EQ(boxTexts().back(), "The workspace file " + large + " is too large to read: " +
                                     std::to_string(huge.size()) + " bytes, at most " +
                                     std::to_string(platform::kMaxSmallFileBytes) + ". Operation has been cancelled.");
    EXPECT_EQ(app->documents().documents().size(), 1);
    // Refusing the file must leave it on disk byte for byte.
    EXPECT_EQ(suite_test::fileBytes(large), huge);
}
