// Source windows in the shell: opening, the workspace, saving, jumping to a
// line and the simulator's program counter.
#include "app_test_support.h"

#include "petrel/editor/qt/editor_view.h"
#include "petrel/shell/command_ids.h"
#include "petrel/shell/qt/output_view.h"
#include "petrel/shell/qt/profile.h"
#include "petrel/shell/qt/source_document.h"

#include <QFileDialog>
#include <QTest>

namespace petrel::test {
namespace {

using Sources = PetrelAppTest;

// Null when the frame shows something other than a source editor, so callers check the result
// where the kind is in question.
CEditorView *viewOf(CChildFrame *frame) { return qobject_cast<CEditorView *>(frame->View()); }

TEST_F(Sources, SourceWindowsJoinTheWorkspaceAndADeletedSourceLeavesNoWindow)
{
    ScratchDir::writeFile(path("main.a51"), "  mov a,#1\r\n  sjmp $\r\n");
    ScratchDir::writeFile(path("util.a51"), "  ret\r\n");
    // The four numbers of a window are top, left, bottom and right. For main.a51, 10,20,300,400
    // gives x 20, y 10, width 400 - 20 = 380 and height 300 - 10 = 290. The entry in the middle
    // names a file that was never written.
    ScratchDir::writeFile(path("lab.wsp"),
                          "Window=8051,main.a51," + path("main.a51") + ",10,20,300,400\r\n" + "Window=8051,gone.a51," +
                              path("gone.a51") + ",0,0,100,100\r\n" + "Window=8051,util.a51," + path("util.a51") +
                              ",40,50,330,430\r\n" + "Window=Output,Output1,,300,0,420,400\r\n");
    {
        // The inner block ends this Profile before the program starts and looks up the last
        // workspace.
        Profile profile;
        profile.WriteString("Settings", "LastWorkspace", QString::fromStdString(path("lab.wsp")));
    }
    start();
    const QList<CChildFrame *> opened = frames();
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[0]->View()->parentWidget(), opened[0]);
    EXPECT_EQ(opened[0]->geometry(), QRect(20, 10, 380, 290));
    EXPECT_EQ(opened[1]->geometry(), QRect(50, 40, 380, 290));
    EXPECT_EQ(opened[1]->Document()->path().toStdString(), path("util.a51"));
    // Two sources and the output window. The source that failed to load must not leave a document
    // behind without a window.
    EXPECT_EQ(app->Documents().allDocuments().size(), 3);
    // The first source is the active window after the load.
    EXPECT_EQ(area().activeSubWindow(), opened[0]);
    EXPECT_EQ(app->MainFrame()->windowTitle(), "lab - main.a51");
    // The missing file is reported once, and loading goes on with the entries after it.
    EXPECT_EQ(prompter.messageTexts(), std::vector<std::string>{"Unable to open file: " + path("gone.a51") +
                                                                 " (no such file or directory)"});

    exit();
    // A missing file becomes an empty string, so the comparison below fails with a readable
    // difference. The entry for gone.a51 is dropped from the saved workspace, while the other
    // windows keep their order and numbers.
    const std::string written = suite_test::fileBytes(path("lab.wsp")).value_or("");
    EXPECT_EQ(written,
              "Project=\r\nProcessorType=1\r\n"
              "Window=8051,main.a51," +
                  path("main.a51") + ",10,20,300,400\r\n" + "Window=8051,util.a51," + path("util.a51") +
                  ",40,50,330,430\r\n" + "Window=Output,Output1,,300,0,420,400\r\n");
}

TEST_F(Sources, AFileNamedOnTheCommandLineOpensBeforeTheWorkspace)
{
    ScratchDir::writeFile(path("blink.a51"), "  cpl p1.0\r\n");
    // The argument takes the same way as a file name given to the program by the user.
    start({QString::fromStdString(path("blink.a51"))});
    ASSERT_EQ(frames().size(), 1);
    EXPECT_EQ(frames()[0]->Kind(), kind::Source);
    EXPECT_EQ(frames()[0]->windowTitle(), "blink.a51");
    // The title names the workspace opened after the file.
    EXPECT_EQ(app->MainFrame()->windowTitle().toStdString(), "DEFAULT - blink.a51");
    EXPECT_TRUE(prompter.asked().empty());
    // Without a kept place, a window a user can work in: three quarters of
    // the main window's client area, not the editor's bare minimum.
    const QSize client = area().viewport()->size();
    // One pixel less is accepted because three quarters of the size may have been rounded.
    EXPECT_GE(frames()[0]->width(), client.width() * 3 / 4 - 1) << client.width();
    EXPECT_GE(frames()[0]->height(), client.height() * 3 / 4 - 1) << client.height();
    // More sources cascade: each in sight, none hiding the one before.
    for (const char *name : {"two.a51", "three.a51"}) {
        ScratchDir::writeFile(path(name), "  nop\r\n");
        ASSERT_NE(app->OpenSourceFile(QString::fromStdString(path(name))), nullptr);
    }
    ASSERT_EQ(frames().size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Containment keeps the cascade from running out of the client area, and the strictly
        // growing y keeps a new window from covering the title of the one before.
        EXPECT_TRUE(QRect(QPoint(0, 0), client).contains(frames()[i]->geometry())) << i;
        if (i > 0) {
            EXPECT_GT(frames()[i]->y(), frames()[i - 1]->y()) << i;
        }
    }
}

TEST_F(Sources, NewOpensAnUntitledSourceThatSaveAllSourcesNamesOrLeavesOnCancel)
{
    start();
    app->Commands().execute(command::New);
    ASSERT_EQ(frames().size(), 1);
    // The name of an untitled window is its kind, 8051, followed by the running number 1.
    EXPECT_EQ(frames()[0]->windowTitle(), "80511");
    CEditorView *view = viewOf(frames()[0]);
    ASSERT_NE(view, nullptr);
    view->setFocus();
    QTest::keyClicks(view, "nop");
    EXPECT_TRUE(frames()[0]->Document()->isModified());
    EXPECT_EQ(app->MainFrame()->windowTitle(), "DEFAULT - 80511 *");

    guitest::onNextModal([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
    // A cancelled file dialog makes the whole save report failure, and the text stays modified so
    // that nothing typed is lost.
    EXPECT_FALSE(app->SaveAllSources());
    EXPECT_TRUE(frames()[0]->Document()->isModified());

    const QString named = QString::fromStdString(path("first.a51"));
    guitest::onNextModal([named](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(named);
        static_cast<QDialog *>(dialog)->accept();
    });
    // The same document is saved again, this time with a name. It must adopt the chosen path, for
    // the next save and for its window title.
    EXPECT_TRUE(app->SaveAllSources());
    EXPECT_EQ(suite_test::fileBytes(path("first.a51")), "nop");
    EXPECT_FALSE(frames()[0]->Document()->isModified());
    EXPECT_EQ(frames()[0]->Document()->path(), named);
    EXPECT_EQ(frames()[0]->windowTitle(), "first.a51");
    EXPECT_EQ(app->MainFrame()->windowTitle(), "DEFAULT - 80511");
}

TEST_F(Sources, OpeningAnotherWorkspaceKeepsAModifiedSourceWhenTheUserCancels)
{
    ScratchDir::writeFile(path("a.a51"), "  nop\r\n");
    // A workspace without project and processor lines is valid. Its single ports window makes it
    // easy to see whether the switch took place.
    ScratchDir::writeFile(path("other.wsp"), "Window=Port,Port1,,0,0,100,100\r\n");
    start({QString::fromStdString(path("a.a51"))});
    CEditorView *view = viewOf(frames()[0]);
    view->setFocus();
    QTest::keyClicks(view, "x");

    // The answer is queued before the call that asks. Cancel has to stop the switch before a
    // window is closed, so the old source is still there and still modified.
    prompter.answer(platform::Answer::Cancel);
    EXPECT_FALSE(app->OpenWorkspace(path("other.wsp")));
    ASSERT_EQ(frames().size(), 1);
    EXPECT_TRUE(frames()[0]->Document()->isModified());
    EXPECT_EQ(prompter.messageTexts().back(), "Save changes to " + path("a.a51") + "?");

    // No discards the edit: the switch goes ahead and the file on disk keeps its old text.
    prompter.answer(platform::Answer::No);
    EXPECT_TRUE(app->OpenWorkspace(path("other.wsp")));
    ASSERT_EQ(frames().size(), 1);
    EXPECT_EQ(frames()[0]->Kind(), kind::Ports);
    EXPECT_EQ(suite_test::fileBytes(path("a.a51")), "  nop\r\n");
}

TEST_F(Sources, AnOutputLineOpensItsSourceAtItsLineAndTheStatusBarFollowsTheCaret)
{
    std::string text;
    for (int i = 1; i <= 60; ++i)
        text += "  nop ; line " + std::to_string(i) + "\r\n";
    ScratchDir::writeFile(path("long.a51"), text);
    start();
    app->Output().AddLine("Error: " + path("long.a51") + " (42):  Invalid instruction -> NOOP");
    app->ShowOutputWindow();
    ASSERT_EQ(frames().size(), 1);
    auto *output = qobject_cast<COutputView *>(frames()[0]->View());
    ASSERT_NE(output, nullptr);
    // The output view is active and has no caret position to report.
    EXPECT_FALSE(app->MainFrame()->Pane(command::LineColumnPane)->isEnabled());

    QTest::mouseDClick(output->viewport(), Qt::LeftButton, {}, QPoint(20, output->lineHeight() / 2));
    ASSERT_EQ(frames().size(), 2);
    CEditorView *view = viewOf(frames()[1]);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->editor().caret().line, 41);
    EXPECT_EQ(area().activeSubWindow(), frames()[1]);
    // The pane is brought up to date by the command update, so it is read only after this.
    app->Commands().update();
    EXPECT_TRUE(app->MainFrame()->Pane(command::LineColumnPane)->isEnabled());
    EXPECT_EQ(app->MainFrame()->Pane(command::LineColumnPane)->text(), "Ln 42, Col 1");

    // The same line again: the open source is reused.
    QTest::mouseDClick(output->viewport(), Qt::LeftButton, {}, QPoint(20, output->lineHeight() / 2));
    EXPECT_EQ(frames().size(), 2);
}

TEST_F(Sources, ShowPCSourceOpensTheSourceOfTheProgramCounter)
{
    ScratchDir::writeFile(path("pc.a51"), "  sjmp $\r\n");
    start();
    CSimulator &sim = app->Simulator();
    // Sets up a session whose code at address 0 belongs to the given source. The old files are
    // cleared first, and the index from AddSourceFile goes into both code cells, linking the
    // program counter to the path.
    auto runFrom = [&sim](const std::string &source) {
        sim.ClearSourceFiles();
        sim.ClearCode();
        const int file = sim.AddSourceFile(source);
        sim.StoreCode(0, 0x80, 0, file);
        sim.StoreCode(1, 0xFE, 0, file);
        sim.Start();
    };
    runFrom(path("pc.a51"));
    app->ShowPCSource();
    ASSERT_EQ(frames().size(), 1);
    EXPECT_EQ(frames()[0]->Document()->path().toStdString(), path("pc.a51"));

    // The open source serves, whatever the letter case of the name.
    app->Commands().execute(command::ViewOutput);
    // Only the lower-case file was written. The output window was made active just before, so the
    // source has to be brought to the front again.
    runFrom(path("PC.A51"));
    app->ShowPCSource();
    // The source and the output window; a third would mean that the other spelling had been opened
    // as a file of its own.
    EXPECT_EQ(frames().size(), 2);
    EXPECT_EQ(area().activeSubWindow(), frames()[0]);
    sim.Stop();
}

TEST_F(Sources, ARecentFileThatNoLongerLoadsLeavesNoDocument)
{
    {
        Profile profile;
        // The entry is valid as text but the file does not exist, so the command is available and
        // the failure comes only on loading.
        profile.WriteString("Recent File List", "File1", QString::fromStdString(path("gone.a51")));
    }
    start();
    app->Commands().execute(command::RecentFiles[0]);
    // Both are checked because a document could remain registered although no window shows it.
    EXPECT_TRUE(app->Documents().allDocuments().isEmpty());
    EXPECT_TRUE(frames().isEmpty());
}

}  // namespace
}  // namespace petrel::test
