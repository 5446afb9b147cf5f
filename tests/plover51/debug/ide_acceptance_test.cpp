// The whole main IDE, offscreen, with the program's own parts, the real
// tool chain and the simulated chip, driven as a user drives it: from an
// empty home to a project of two assembly modules, built and debugged with
// a breakpoint, a watch and an SFR edit, closed, and found again as it was
// after a restart.

#include "interfaces/vireo8031/vireo8031.h"
#include "plover51/debug/debug_commands.h"
#include "plover51/debug/sfr_manager.h"
#include "plover51/debug/sfr_tree.h"
#include "plover51/debug/watch_tree.h"
#include "plover51/editor/line_markers.h"
#include "plover51/editor/source_doc.h"
#include "plover51/editor/source_view.h"
#include "plover51/output/output_panes.h"
#include "plover51/project/project.h"
#include "plover51/project/project_manager.h"
#include "plover51/project/project_file.h"
#include "plover51/project/project_tree.h"
#include "plover51/board/tty_window.h"
#include "platform/files.h"
#include "plover51/shell/docking_bar.h"
#include "plover51/shell/document_lookup.h"
#include "plover51/shell/frame_commands.h"

#include "chip_rows.h"
#include "hello_project.h"
#include "platform/messages.h"
#include "platform/qt/command_table.h"
#include "program_fixture.h"
#include "test_board.h"
#include "value_list_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QLabel>
#include <QTabWidget>

using namespace plover51;
using namespace plover51::test;

namespace {

class IdeAcceptanceTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The start-up's own timer runs the work-folder update, as for a user.
        settleAtStart = false;
    }
    bool startIde()
    {
        const bool started = start();
        pump();
        return started;
    }
    static void pump()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            platform::pumpMessages();
        }
    }
    void command(int id)
    {
        ASSERT_TRUE(frame().commands().execute(id)) << "command " << id << " disabled";
        pump();
    }
    void stopAt(int id, int line)
    {
        command(id);
        ASSERT_TRUE(guitest::processEventsUntil([this] { return frame().DebugState() == Paused; }));
        pump();
        EXPECT_EQ(ExecutionMark().line, line);
    }
    // Create New Module with the name, then the text typed into its
    // editor and saved.
    void createModule(const std::string &name, const char *text)
    {
        guitest::onNextModal([name](QWidget *modal) {
            modal->findChild<QLineEdit *>(QStringLiteral("1008"))->setText(QString::fromStdString(name));
            modal->findChild<QComboBox *>(QStringLiteral("1005"))->setCurrentText(QStringLiteral("Assembly"));
            QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("1")), Qt::LeftButton);
        });
        command(cmd::CreateModule);
        ZSourceView *view = viewOf(folder + "/" + name);
        ASSERT_NE(view, nullptr) << name << " was not opened";
        view->selectAll();
        view->replaceSelectedText(QString::fromLatin1(text));
        command(cmd::SaveAllModules);
        EXPECT_EQ(suite_test::fileBytes(folder + "/" + name), std::string(text));
    }
    // The texts of the boxes shown, and the Build pane.
    std::string said() const
    {
        std::string text;
        for (const std::string &box : boxTexts())
            text += box + "\n";
        return text + parts->output.outputBar()->buildPane()->text().toStdString();
    }
    static QString valueText(ZValueListTree &list, int row) { return list.topLevelItem(row)->text(list.valueColumn()); }

    // After a build: "Generate List" ticked in the project's assembly
    // options, and Build makes every module again, with its listing; a
    // second Build finds everything up to date.
    void changedOptionsRebuild()
    {
        guitest::onNextModal([](QWidget *modal) {
            auto *list = modal->findChild<QCheckBox *>(QStringLiteral("1023"));
            ASSERT_NE(list, nullptr);
            list->setChecked(true);
            QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("IDOK")), Qt::LeftButton);
        });
        command(cmd::ProjectAssemblyOptions);
        command(cmd::Build);
        const std::string built = said();
        for (const char *module : {"main.asm", "send.asm"})
            EXPECT_NE(built.find("Assembling  " + std::string(module)), std::string::npos) << built;
        EXPECT_TRUE(std::filesystem::exists(folder + "/main.lst")) << built;
        EXPECT_TRUE(std::filesystem::exists(folder + "/send.lst")) << built;
        command(cmd::Build);
        EXPECT_NE(said().find("main.asm is up to date\nsend.asm is up to date\n"), std::string::npos) << said();
    }

    // Alt+F opens the File menu from the editor and types nothing into it.
    void altFOpensFile()
    {
        ZSourceView *view = viewOf(folder + "/main.asm");
        ASSERT_NE(view, nullptr);
        const QByteArray text = view->document()->text();
        frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
        view->setFocus();
        auto *file = frame().menuBar()->findChild<QMenu *>(QStringLiteral("File"));
        ASSERT_NE(file, nullptr);
        QTest::keyClick(view, Qt::Key_F, Qt::AltModifier);
        EXPECT_TRUE(guitest::processEventsUntil([file] { return file->isVisible(); }, std::chrono::seconds(2)));
        file->close();
        pump();
        EXPECT_EQ(view->document()->text(), text);
    }

    // --- What the user sees of a session --------------------------------

    QString status() { return frame().pane(MessagePaneId)->text(); }
    std::string buildPane() const { return parts->output.outputBar()->buildPane()->text().toStdString(); }
    ZSourceDoc *documentOf(const std::string &path)
    {
        ZSourceView *view = viewOf(path);
        return view != nullptr ? view->document() : nullptr;
    }
    // The lines of every open source that carry the mark.
    std::vector<std::string> linesMarked(MarkerFlag flag)
    {
        std::vector<std::string> marked;
        for (platform::Document *document : app->documents().documents())
            if (auto *source = qobject_cast<ZSourceDoc *>(document))
                for (int line = 1; line <= source->lineCount(); ++line)
                    if ((source->LineFlags(line) & flag) != 0)
                        marked.push_back(std::filesystem::path(source->path().toStdString()).filename().string() +
                                         ":" + std::to_string(line));
        return marked;
    }
    // A stop shown as the user sees it: the arrow on the line of the file
    // and nowhere else, the line's text in the status, and, with the SFR
    // bar in front on the simulator, every SFR row as the chip holds it.
    void expectStopShownAt(const std::string &file, int line, const char *text)
    {
        EXPECT_EQ(linesMarked(ExecutionFlag), std::vector<std::string>{file + ":" + std::to_string(line)});
        EXPECT_TRUE(status().startsWith(QStringLiteral("Paused at PC=")) && status().endsWith(QString::fromLatin1(text)))
            << status().toStdString();
        ZSfrManager &bar = *parts->debugger.sfrBar();
        if (app->settings().target == 0 && bar.isVisible() && bar.ActiveList() == bar.sfrTree()) {
            EXPECT_EQ(rowsNotShowingTheChip(*bar.sfrTree()), std::vector<std::string>{});
        }
    }
    // Stop Debugging: no arrow in any source, the status "Ready".
    void expectNoStopShown()
    {
        EXPECT_EQ(linesMarked(ExecutionFlag), std::vector<std::string>{});
        EXPECT_EQ(status(), QStringLiteral("Ready"));
    }

    // --- Steps of the session -------------------------------------------

    // The new project's default options link without debug information: a
    // debug session can show no source line, and says so once, and how to
    // get the lines.
    void debugWithoutLineInformation()
    {
        command(cmd::Build);
        ASSERT_TRUE(std::filesystem::exists(folder + "/hello.hex")) << said();
        command(cmd::ToggleIdeMode);
        ASSERT_EQ(frame().IdeMode(), 1) << said();
        const std::string note = "turn on the linker option \"Generate debug information\", then Build";
        command(cmd::StepInto);
        ASSERT_TRUE(guitest::processEventsUntil([this] { return frame().DebugState() == Paused; }));
        pump();
        EXPECT_TRUE(status().startsWith(QStringLiteral("At entry point. Paused at PC=0x0000 [MOV 81H,#60H] - ")))
            << status().toStdString();
        EXPECT_TRUE(status().endsWith(QString::fromStdString(note))) << status().toStdString();
        EXPECT_EQ(linesMarked(ExecutionFlag), std::vector<std::string>{});
        const auto told = [this] {
            const std::string pane = buildPane();
            std::size_t count = 0;
            for (std::size_t at = pane.find("has no line information"); at != std::string::npos;
                 at = pane.find("has no line information", at + 1))
                ++count;
            return count;
        };
        EXPECT_EQ(told(), 1u) << buildPane();
        EXPECT_NE(buildPane().find("\"Generate debug information\""), std::string::npos);
        EXPECT_FALSE(frame().bar(OutputBarId)->isHidden()) << "the note is in sight";
        stopAt(cmd::StepInto, -1);
        EXPECT_EQ(status(), QStringLiteral("Paused at PC=0x0003 [MOV 98H,#50H]"));
        EXPECT_EQ(told(), 1u) << "once per session";
        command(cmd::ToggleIdeMode);
        EXPECT_EQ(frame().IdeMode(), 0);
    }

    // After the restart, the same project on the test board: the session
    // places its own breakpoints for the steps and the run to the cursor,
    // and the user's breakpoint stays in the editor, in the list and in
    // the project file.
    void boardSessionKeepsTheUsersBreakpoints(const std::string &projectPath)
    {
        testtools::TestBoard board;
        parts->tty.ttyBar()->settings().devices[1] = board.path();
        app->SetTarget(1);
        pump();
        const std::string main = folder + "/main.asm";
        command(cmd::ToggleIdeMode);
        ASSERT_EQ(frame().IdeMode(), 1) << said();
        EXPECT_EQ(linesMarked(BreakpointFlag), std::vector<std::string>{"main.asm:14"});
        stopAt(cmd::StepInto, 7);
        EXPECT_TRUE(status().startsWith(QStringLiteral("At entry point. Paused at PC=0000: start:"))) << status().toStdString();
        stopAt(cmd::StepInto, 8);
        caretTo(main, 14);
        stopAt(cmd::RunToCursor, 14);
        expectStopShownAt("main.asm", 14, ": count: INC 30H");
        EXPECT_EQ(linesMarked(BreakpointFlag), std::vector<std::string>{"main.asm:14"});
        ASSERT_EQ(parts->projects.ActiveProject()->breakpoints().size(), 1u);
        command(cmd::StopDebugging);
        expectNoStopShown();
        command(cmd::ToggleIdeMode);
        EXPECT_EQ(frame().IdeMode(), 0);
        EXPECT_TRUE(boxTexts().empty()) << said();

        // Closed: the project file keeps the breakpoint.
        stop();
        const platform::FileRead file = platform::readWholeFile(projectPath, 1 << 20);
        ASSERT_TRUE(file.ok());
        const std::vector<std::uint8_t> bytes(file.bytes.begin(), file.bytes.end());
        const ProjectFileContent content = readProjectFile(bytes, true, nullptr);
        ASSERT_EQ(content.breakpoints.size(), 1u);
        EXPECT_EQ(content.breakpoints[0]->file(), main);
        EXPECT_EQ(content.breakpoints[0]->line(), 14);
    }

    std::string folder;
};

TEST_F(IdeAcceptanceTest, FromAnEmptyHomeThroughADebugSessionAndBackAfterARestart)
{
    installSfrFiles(install(""));
    std::filesystem::create_directories(scratch / "work");
    ASSERT_TRUE(startIde());
    EXPECT_TRUE(parts->projects.OpenProjects().empty());
    EXPECT_TRUE(app->documents().documents().isEmpty());
    // Without a workspace the start updates the work folder's projects and
    // closes every project at the end: the user waits for "Ready".
    ASSERT_TRUE(guitest::processEventsUntil([this] { return app->isProjectDirectoryUpdated(); }));

    // New Project "hello" in the work folder; its own folder is made.
    folder = scratch / "work/hello";
    const std::string projectPath = folder + "/hello.zpr";
    guitest::onNextModal([this](QWidget *modal) {
        modal->findChild<QLineEdit *>(QStringLiteral("1005"))->setText(QString::fromStdString(scratch / "work"));
        modal->findChild<QLineEdit *>(QStringLiteral("1004"))->setText(QStringLiteral("hello"));
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("1")), Qt::LeftButton);
    });
    command(cmd::NewProject);
    ASSERT_NE(parts->projects.ActiveProject(), nullptr) << said();
    EXPECT_EQ(parts->projects.ActiveProject()->path(), projectPath);
    createModule("main.asm", MainModule);
    createModule("send.asm", SendModule);
    CExecutableProject &project = *parts->projects.ActiveProject();
    ASSERT_EQ(project.modules().size(), 2u);
    debugWithoutLineInformation();

    // Debug information on: a double-click on the project's node.
    auto *manager = frame().findChild<ZProjectManager *>();
    ASSERT_NE(manager, nullptr);
    CProjectView *tree = manager->GetProjectView(0);
    ASSERT_NE(tree, nullptr);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                       tree->visualItemRect(tree->projectNode()).center());
    pump();
    ASSERT_TRUE(project.IsDebugInfoEnabled());

    // Build, not Rebuild All: outputs made without debug information are
    // out of date now, and the map of lines comes with them.
    command(cmd::Build);
    const std::string rebuilt = said();
    for (const char *module : {"main.asm", "send.asm"})
        EXPECT_NE(rebuilt.find("Assembling  " + std::string(module)), std::string::npos) << rebuilt;
    ASSERT_TRUE(std::filesystem::exists(folder + "/hello.hex")) << rebuilt;
    ASSERT_TRUE(std::filesystem::exists(folder + "/hello.map")) << rebuilt;
    changedOptionsRebuild();
    altFOpensFile();

    // DEBUG mode on the simulator, the SFR bar shown, a breakpoint on the
    // count.
    command(cmd::ToggleIdeMode);
    ASSERT_EQ(frame().IdeMode(), 1) << said();
    EXPECT_EQ(frame().DebugState(), ReadyAtEntry);
    if (frame().bar(SfrBarId)->isHidden())
        command(cmd::SfrWindow);
    ZSfrManager &bar = *parts->debugger.sfrBar();
    ASSERT_TRUE(bar.isVisible());
    caretTo(folder + "/main.asm", 14);
    command(cmd::ToggleBreakpoint);
    EXPECT_EQ(linesMarked(BreakpointFlag), std::vector<std::string>{"main.asm:14"});
    stopAt(cmd::RunToBreakpoint, 14);
    expectStopShownAt("main.asm", 14, ": count: INC 30H");
    // The breakpoint and the arrow share the line.
    EXPECT_EQ(documentOf(folder + "/main.asm")->LineFlags(14), BreakpointFlag | ExecutionFlag);
    ZSfrTree &sfrs = *bar.sfrTree();
    const int p1 = rowOf(sfrs, "P1");
    ASSERT_GE(p1, 0);
    EXPECT_EQ(valueText(sfrs, p1), "0x5A");

    // A watch on the count follows the program from stop to stop.
    ZWatchTree &watches = *bar.watchTree();
    bar.tabs()->setCurrentWidget(&watches);
    fillWatchDialog(QStringLiteral("count"), QStringLiteral("30H"), 1101, 1104);
    QTest::keyClick(&watches, Qt::Key_Insert);
    pump();
    ASSERT_EQ(watches.topLevelItemCount(), 1);
    EXPECT_EQ(valueText(watches, 0), "0x00") << "read when added, as the chip holds it";
    EXPECT_EQ(watches.topLevelItem(0)->text(watches.previousColumn()), "");
    for (const char *expected : {"0x01", "0x02"}) {
        stopAt(cmd::RunToBreakpoint, 14);
        expectStopShownAt("main.asm", 14, ": count: INC 30H");
        EXPECT_EQ(valueText(watches, 0), expected);
        EXPECT_TRUE(watches.Entries()[0]->Changed());
    }

    // P1 edited in the SFR list: in the chip, and read back from it at
    // the next stop.
    bar.tabs()->setCurrentWidget(&sfrs);
    prompter.answerInput("A5");
    doubleClick(sfrs, p1, sfrs.valueColumn());
    EXPECT_EQ(VIREO8031_GetSFR(0x90), 0xA5);
    stopAt(cmd::RunToBreakpoint, 14);
    expectStopShownAt("main.asm", 14, ": count: INC 30H");
    EXPECT_EQ(valueText(sfrs, p1), "0xA5");
    EXPECT_EQ(VIREO8031_GetIDataMem(0x30), 3);

    // Stop: the chip reset, no stop shown, the rows as the reset left them.
    command(cmd::StopDebugging);
    EXPECT_EQ(frame().DebugState(), ReadyAtEntry);
    expectNoStopShown();
    EXPECT_EQ(rowsNotShowingTheChip(sfrs), std::vector<std::string>{});
    EXPECT_EQ(valueText(sfrs, p1), "0xFF");
    command(cmd::ToggleIdeMode);
    EXPECT_EQ(frame().IdeMode(), 0);
    expectNoStopShown();
    EXPECT_TRUE(boxTexts().empty()) << said();

    // Closed and started again: the workspace as it was.
    stop();
    ASSERT_TRUE(startIde());
    guitest::processEventsUntil([this] { return !parts->projects.OpenProjects().empty(); });
    const std::vector<CExecutableProject *> open = parts->projects.OpenProjects();
    ASSERT_EQ(open.size(), 1u) << said();
    EXPECT_EQ(open[0]->path(), projectPath);
    ASSERT_EQ(parts->projects.ActiveProject(), open[0]);
    EXPECT_NE(viewOf(folder + "/main.asm"), nullptr);
    EXPECT_NE(viewOf(folder + "/send.asm"), nullptr);
    const WatchList &kept = open[0]->watches();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->name(), "count");
    EXPECT_EQ(kept[0]->space(), IDataSpace);
    EXPECT_EQ(kept[0]->address(), 0x30);
    EXPECT_EQ(open[0]->breakpoints().size(), 1u);
    EXPECT_TRUE(boxTexts().empty()) << said();

    boardSessionKeepsTheUsersBreakpoints(projectPath);
}

}  // namespace
