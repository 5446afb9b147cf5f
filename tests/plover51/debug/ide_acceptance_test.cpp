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
#include "plover51/project/project_tree.h"
#include "plover51/shell/docking_bar.h"
#include "plover51/shell/document_lookup.h"
#include "plover51/shell/frame_commands.h"

#include "hello_project.h"
#include "platform/messages.h"
#include "platform/qt/command_table.h"
#include "program_fixture.h"
#include "value_list_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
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

    // Debug information on: a double-click on the project's node.
    auto *manager = frame().findChild<ZProjectManager *>();
    ASSERT_NE(manager, nullptr);
    CProjectView *tree = manager->GetProjectView(0);
    ASSERT_NE(tree, nullptr);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                       tree->visualItemRect(tree->projectNode()).center());
    pump();
    ASSERT_TRUE(project.IsDebugInfoEnabled());

    command(cmd::Build);
    ASSERT_TRUE(std::filesystem::exists(folder + "/hello.hex")) << said();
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
    stopAt(cmd::RunToBreakpoint, 14);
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
    for (const char *expected : {"0x01", "0x02"}) {
        stopAt(cmd::RunToBreakpoint, 14);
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
    EXPECT_EQ(valueText(sfrs, p1), "0xA5");
    EXPECT_EQ(VIREO8031_GetIDataMem(0x30), 3);

    command(cmd::StopDebugging);
    EXPECT_EQ(frame().DebugState(), ReadyAtEntry);
    command(cmd::ToggleIdeMode);
    EXPECT_EQ(frame().IdeMode(), 0);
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
}

}  // namespace
