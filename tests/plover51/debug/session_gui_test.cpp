// A debug session in the main IDE started for real, offscreen: a
// two-module project built with debug information, DEBUG mode entered on
// the simulator or on the test board behind a pseudo-terminal, steps, runs
// and breaks with the execution mark on their lines, the program's output
// in the TTY bar, and back to BUILD mode.
#include "plover51/board/port_pins_wnd.h"
#include "plover51/board/tty_terminal.h"
#include "plover51/board/tty_window.h"
#include "plover51/debug/sfr_manager.h"
#include "plover51/debug/sfr_tree.h"
#include "plover51/debug/watch_tree.h"
#include "plover51/editor/line_markers.h"
#include "plover51/editor/source_doc.h"
#include "plover51/editor/source_view.h"
#include "plover51/output/output_panes.h"
#include "plover51/project/project.h"
#include "plover51/shell/accessors.h"
#include "plover51/shell/docking_bar.h"
#include "plover51/shell/frame_commands.h"
#include "plover51/shell/profile.h"

#include "chip_rows.h"
#include "hello_project.h"
#include "interfaces/vantor/vantor.h"
#include "interfaces/vireo8031/vireo8031.h"
#include "platform/messages.h"
#include "platform/qt/command_table.h"
#include "program_fixture.h"
#include "test_board.h"
#include "value_list_helpers.h"

#include <QHeaderView>
#include <QLabel>
#include <QTest>

using namespace plover51;
using namespace plover51::test;

namespace {

using namespace std::chrono_literals;

class SessionGuiTest : public ProgramTest {
protected:
    void TearDown() override
    {
        ProgramTest::TearDown();
        VantorRegisterLunetNotify(0, 0, 0);
    }

    // The project in its folder, opened and active, main.asm open.
    void openProject()
    {
        const std::string folder = scratch / "hello";
        scratch.write("hello/main.asm", MainModule);
        scratch.write("hello/send.asm", SendModule);
        {
            CExecutableProject project(parts->projects);
            project.SetPathName(folder + "/hello.zpr", false);
            project.AddModule(std::make_unique<CModule>("main.asm", "", 0, 0, 0, 1, 0, nullptr));
            project.AddModule(std::make_unique<CModule>("send.asm", "", 0, 0, 0, 1, 0, nullptr));
            project.SetDefaultAsmOptions();
            project.SetDefaultAsmIncludeDirectory();
            project.SetDefaultCOptions();
            project.SetDefaultCIncludeDirectories();
            ASSERT_TRUE(project.DoSave(project.path()));
        }
        CExecutableProject *opened = parts->projects.OpenProject(folder + "/hello.zpr");
        ASSERT_NE(opened, nullptr);
        opened->SetDebugInfo(true);
        ASSERT_TRUE(opened->IsDebugInfoEnabled());
        main = folder + "/main.asm";
        ASSERT_NE(app->documents().openDocumentFile(QString::fromStdString(main)), nullptr);
        pump();
    }

    static void pump()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    static bool eventually(const std::function<bool()> &condition)
    {
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }
    // Gives the command and waits for the stop it leads to: the line marked.
    int stopAfter(int id)
    {
        EXPECT_TRUE(frame().commands().execute(id)) << "command " << id << " disabled";
        return stopped();
    }
    int stopped()
    {
        EXPECT_TRUE(eventually([this] { return frame().DebugState() == Paused; }));
        return ExecutionMark().line;
    }
    // The boxes shown and the Build pane, for a failure's message.
    std::string said() const
    {
        std::string text;
        for (const std::string &box : boxTexts())
            text += box + "\n";
        return text + parts->output.outputBar()->buildPane()->text().toStdString();
    }
    std::string markedFile() const { return ExecutionMark().path.toStdString(); }

    std::string main;
};

TEST_F(SessionGuiTest, ADebugSessionOnTheSimulator)
{
    ASSERT_TRUE(start());
    openProject();
    caretTo(main, 5);
    ShowFindLine(viewOf(main), 5);
    ASSERT_TRUE(frame().SetIdeMode(1)) << said();
    EXPECT_EQ(frame().DebugState(), ReadyAtEntry);
    EXPECT_EQ(app->downloadedFile, scratch / "hello/hello.hex");
    EXPECT_EQ(FindMark().line, -1) << "entering DEBUG mode clears the Find in Files mark";

    EXPECT_EQ(stopAfter(cmd::StepInto), 7);
    EXPECT_EQ(markedFile(), main);
    // The source line's tabs are shown as spaces.
    EXPECT_EQ(frame().pane(MessagePaneId)->text(),
              QStringLiteral("At entry point. Paused at PC=0000: start: MOV SP,#60H"));
    EXPECT_EQ(stopAfter(cmd::StepInto), 8);
    EXPECT_EQ(stopAfter(cmd::StepInto), 9);
    EXPECT_EQ(stopAfter(cmd::StepInto), 10);
    EXPECT_EQ(stopAfter(cmd::StepOver), 11);
    EXPECT_EQ(stopAfter(cmd::StepInto), 12);
    EXPECT_EQ(stopAfter(cmd::StepInto), 6);
    EXPECT_EQ(markedFile(), scratch / "hello/send.asm");
    EXPECT_EQ(stopAfter(cmd::StepOut), 13);
    EXPECT_EQ(markedFile(), main);

    caretTo(main, 14);
    ASSERT_TRUE(frame().commands().execute(cmd::ToggleBreakpoint));
    EXPECT_EQ(stopAfter(cmd::RunToBreakpoint), 14);
    EXPECT_TRUE(parts->tty.ttyBar()->terminal()->text().contains(QStringLiteral("OK")))
        << parts->tty.ttyBar()->terminal()->text().toStdString();
    EXPECT_EQ(parts->tty.ttyBar()->simIoPane()->pinsWindow()->pins().value(1), 0x5A);

    // The endless loop, halted.
    ASSERT_TRUE(frame().commands().execute(cmd::RunSkipBreakpoints));
    EXPECT_EQ(frame().DebugState(), Running);
    ASSERT_TRUE(frame().commands().execute(cmd::BreakExecution));
    const int line = stopped();
    EXPECT_TRUE(line == 14 || line == 15) << line;

    ASSERT_TRUE(frame().SetIdeMode(0));
    EXPECT_EQ(frame().DebugState(), NoSession);
    EXPECT_EQ(ExecutionMark().line, -1);
    EXPECT_TRUE(boxTexts().empty());
}

// The SFR bar on a real session: each stop reads the visible list from the
// chip and marks what changed since the last stop; a tab change while the
// program runs only beeps, and after a Break it reads the list it shows.
TEST_F(SessionGuiTest, TheSfrBarShowsTheChipAtEachStop)
{
    installSfrFiles(install(""));
    ASSERT_TRUE(start());
    openProject();
    AddWatch(std::make_unique<MEMVAL>(app->memoryPages(), IDataSpace, "count", 0x30, "", -1, 0, 0));
    ASSERT_TRUE(frame().SetIdeMode(1)) << said();
    frame().bar(SfrBarId)->show();
    ZSfrManager &bar = *parts->debugger.sfrBar();
    ZSfrTree &sfrs = *bar.sfrTree();
    pump();
    const int sp = rowOf(sfrs, "SP");
    const int p1 = rowOf(sfrs, "P1");
    ASSERT_GE(sp, 0);
    ASSERT_GE(p1, 0);
    ASSERT_EQ(sfrs.topLevelItemCount(), static_cast<int>(sfrs.Entries().size()));
    const auto value = [&](int row) { return sfrs.topLevelItem(row)->text(sfrs.valueColumn()); };

    EXPECT_EQ(stopAfter(cmd::StepInto), 7);
    EXPECT_EQ(stopAfter(cmd::StepInto), 8);
    EXPECT_EQ(value(sp), "0x60") << "MOV SP,#60H done";
    EXPECT_TRUE(sfrs.Entries()[static_cast<std::size_t>(sp)]->Changed());
    EXPECT_EQ(value(p1), "0xFF");
    EXPECT_FALSE(sfrs.Entries()[static_cast<std::size_t>(p1)]->Changed());
    const qint64 markedIcon = sfrs.topLevelItem(sp)->icon(ZValueListTree::NameColumn).cacheKey();
    const qint64 plainIcon = sfrs.topLevelItem(p1)->icon(ZValueListTree::NameColumn).cacheKey();
    EXPECT_NE(markedIcon, plainIcon);

    caretTo(main, 14);
    EXPECT_EQ(stopAfter(cmd::RunToCursor), 14);
    EXPECT_EQ(value(p1), "0x5A");
    EXPECT_EQ(sfrs.topLevelItem(p1)->icon(ZValueListTree::NameColumn).cacheKey(), markedIcon);
    EXPECT_EQ(sfrs.topLevelItem(sp)->icon(ZValueListTree::NameColumn).cacheKey(), plainIcon) << "SP kept 60H";

    // Running: the state word the session set makes the tab change beep.
    ZWatchTree &watches = *bar.watchTree();
    ASSERT_TRUE(frame().commands().execute(cmd::RunSkipBreakpoints));
    ASSERT_EQ(frame().DebugState(), Running);
    prompter.clear();
    bar.tabs()->setCurrentWidget(&watches);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].kind, platform::PromptRecord::Kind::Beep);
    EXPECT_EQ(frame().DebugState(), Running);
    EXPECT_EQ(watches.topLevelItem(0)->text(watches.valueColumn()), "") << "nothing read while it runs";

    ASSERT_TRUE(guitest::processEventsUntil([] { return VIREO8031_GetIDataMem(0x30) > 1; }));
    ASSERT_TRUE(frame().commands().execute(cmd::BreakExecution));
    stopped();
    const unsigned count = VIREO8031_GetIDataMem(0x30);
    EXPECT_EQ(watches.topLevelItem(0)->text(watches.valueColumn()), QString::asprintf("0x%02X", count))
        << "the stop read the Watch tab, the one in front";

    // Paused: the change reads the list it brings to the front.
    VIREO8031_PutSFR(0x90, 0x42);
    bar.tabs()->setCurrentWidget(&sfrs);
    EXPECT_EQ(frame().DebugState(), Paused);
    EXPECT_EQ(value(p1), "0x42");
    ASSERT_TRUE(frame().SetIdeMode(0));
}

// The SFR bar opened in the middle of a session, after steps taken while
// it was hidden: every row shows the chip's value at once, nothing is
// marked changed and no previous value is made up; a watch added then
// shows the chip too, and the next stop compares real values only.
TEST_F(SessionGuiTest, TheSfrBarOpenedDuringASessionShowsTheChip)
{
    installSfrFiles(install(""));
    ASSERT_TRUE(start());
    openProject();
    ASSERT_TRUE(frame().SetIdeMode(1)) << said();
    ASSERT_TRUE(frame().bar(SfrBarId)->isHidden());
    for (int line : {7, 8, 9})
        EXPECT_EQ(stopAfter(cmd::StepInto), line);
    ASSERT_EQ(VIREO8031_GetSFR(0x81), 0x60) << "MOV SP,#60H done";

    // The main window as it opens on a 1280 x 800 screen.
    frame().resize(1152, 720);
    pump();
    ASSERT_TRUE(frame().commands().execute(cmd::SfrWindow));
    pump();
    ZSfrManager &bar = *parts->debugger.sfrBar();
    ZSfrTree &sfrs = *bar.sfrTree();
    ASSERT_TRUE(sfrs.isVisible());
    ASSERT_GT(sfrs.topLevelItemCount(), 20);
    // Its share of the row beside the Output bar: every column in sight.
    const int columns = sfrs.header()->length();
    EXPECT_GE(sfrs.viewport()->width(), columns) << "the list is " << sfrs.viewport()->width() << " wide";
    EXPECT_GE(frame().bar(SfrBarId)->width() * 2 + 40, frame().bar(OutputBarId)->width());
    EXPECT_EQ(rowsNotShowingTheChip(sfrs), std::vector<std::string>{});
    for (MEMVAL *entry : sfrs.Entries()) {
        EXPECT_FALSE(entry->Changed()) << entry->name();
        EXPECT_EQ(entry->PreviousValueText(true), "") << entry->name();
    }

    ZWatchTree &watches = *bar.watchTree();
    bar.tabs()->setCurrentWidget(&watches);
    VIREO8031_PutIDataMem(0x30, 0x2A);
    fillWatchDialog(QStringLiteral("count"), QStringLiteral("30H"), 1101, 1104);
    QTest::keyClick(&watches, Qt::Key_Insert);
    pump();
    ASSERT_EQ(watches.topLevelItemCount(), 1);
    EXPECT_EQ(watches.topLevelItem(0)->text(watches.valueColumn()), "0x2A");
    EXPECT_EQ(watches.topLevelItem(0)->text(watches.previousColumn()), "");

    bar.tabs()->setCurrentWidget(&sfrs);
    EXPECT_EQ(stopAfter(cmd::StepInto), 10);
    EXPECT_EQ(rowsNotShowingTheChip(sfrs), std::vector<std::string>{});
    const int sp = rowOf(sfrs, "SP");
    ASSERT_GE(sp, 0);
    EXPECT_FALSE(sfrs.Entries()[static_cast<std::size_t>(sp)]->Changed()) << "SP kept 60H";
    EXPECT_EQ(sfrs.topLevelItem(sp)->text(sfrs.previousColumn()), "0x60");
    ASSERT_TRUE(frame().SetIdeMode(0));
}

// The open module documents learn the IDE's mode through the program's own
// parts: on entering and leaving DEBUG mode, and a module opened during the
// session when its opening is announced (1409).
TEST_F(SessionGuiTest, TheModuleDocumentsFollowTheIdesMode)
{
    ASSERT_TRUE(start());
    openProject();
    auto *mainDoc = qobject_cast<ZSourceDoc *>(app->documents().findOpenDocument(QString::fromStdString(main)));
    ASSERT_NE(mainDoc, nullptr);
    EXPECT_EQ(mainDoc->debugMode(), 0);
    ASSERT_TRUE(frame().SetIdeMode(1)) << said();
    EXPECT_EQ(mainDoc->debugMode(), 1);

    const std::string send = scratch / "hello/send.asm";
    auto *sendDoc = qobject_cast<ZSourceDoc *>(app->documents().openDocumentFile(QString::fromStdString(send)));
    ASSERT_NE(sendDoc, nullptr);
    pump();
    EXPECT_EQ(sendDoc->debugMode(), 1);

    ASSERT_TRUE(frame().SetIdeMode(0));
    EXPECT_EQ(mainDoc->debugMode(), 0);
    EXPECT_EQ(sendDoc->debugMode(), 0);
}

// The older tool chain: a lone file through the absolute assembler, whose
// map leads to the same lines.
TEST_F(SessionGuiTest, TheOlderToolChainReachesItsSourceLines)
{
    ASSERT_TRUE(start());
    app->SetToolChain(1);
    main = scratch.write("lone/blink.asm",
                         "\torg\t0\n"
                         "start:\tmov\tp1,#0\n"
                         "loop:\tcpl\tp1.0\n"
                         "\tsjmp\tloop\n"
                         "\tend\n");
    auto *lone = qobject_cast<ZSourceDoc *>(app->documents().openDocumentFile(QString::fromStdString(main)));
    ASSERT_NE(lone, nullptr);
    pump();
    ASSERT_TRUE(frame().SetIdeMode(1)) << said();
    EXPECT_EQ(lone->debugMode(), 1) << "the active source, without a project";
    EXPECT_EQ(stopAfter(cmd::StepInto), 2);
    EXPECT_EQ(markedFile(), main);
    EXPECT_EQ(stopAfter(cmd::StepInto), 3);
    EXPECT_EQ(stopAfter(cmd::StepOver), 4);
    caretTo(main, 3);
    EXPECT_EQ(stopAfter(cmd::RunToCursor), 3);
    ASSERT_TRUE(frame().SetIdeMode(0));
    EXPECT_EQ(lone->debugMode(), 0);
}

TEST_F(SessionGuiTest, ADebugSessionOnTheBoard)
{
    testtools::TestBoard board;
    keepSettings();
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Target"), 1);
    WriteProfileString(QStringLiteral("TTY Settings"), QStringLiteral("COM2 Device"), board.path());
    ASSERT_TRUE(start());
    openProject();
    ASSERT_TRUE(frame().SetIdeMode(1)) << said();
    EXPECT_EQ(app->downloadedFile, scratch / "hello/hello.hex");
    EXPECT_EQ(frame().DebugState(), ReadyAtEntry);

    EXPECT_EQ(stopAfter(cmd::StepInto), 7);
    EXPECT_EQ(stopAfter(cmd::StepInto), 8);
    caretTo(main, 14);
    EXPECT_EQ(stopAfter(cmd::RunToCursor), 14);
    EXPECT_EQ(markedFile(), main);
    EXPECT_TRUE(eventually([this] { return parts->tty.ttyBar()->terminal()->text().contains(QStringLiteral("OK")); }))
        << parts->tty.ttyBar()->terminal()->text().toStdString();

    ASSERT_TRUE(frame().SetIdeMode(0));
    EXPECT_EQ(frame().DebugState(), NoSession);
    EXPECT_TRUE(boxTexts().empty()) << boxTexts().front();
}

// A project built with debug information, debugged with no source open:
// the tool chain pane says so, and what is typed into the simulator's
// terminal reaches the program.
TEST_F(SessionGuiTest, ACharacterTypedInTheTerminalReachesTheProgram)
{
    ASSERT_TRUE(start());
    const std::string folder = scratch / "echo";
    scratch.write("echo/echo.asm", "SCON\tDATA\t98H\n"
                                   "SBUF\tDATA\t99H\n"
                                   "RI\tBIT\t98H\n"
                                   "\tCSEG\tAT\t0\n"
                                   "\tMOV\tSCON,#50H\n"
                                   "wait:\tJNB\tRI,wait\n"
                                   "\tMOV\t30H,SBUF\n"
                                   "done:\tSJMP\tdone\n"
                                   "\tEND\n");
    {
        CExecutableProject project(parts->projects);
        project.SetPathName(folder + "/echo.zpr", false);
        project.AddModule(std::make_unique<CModule>("echo.asm", "", 0, 0, 0, 1, 0, nullptr));
        project.SetDefaultAsmOptions();
        project.SetDefaultAsmIncludeDirectory();
        project.SetDefaultCOptions();
        project.SetDefaultCIncludeDirectories();
        ASSERT_TRUE(project.DoSave(project.path()));
    }
    CExecutableProject *opened = parts->projects.OpenProject(folder + "/echo.zpr");
    ASSERT_NE(opened, nullptr);
    // Debug information on, as a double-click on the project's node does.
    opened->ToggleDebugInfo();
    EXPECT_TRUE(eventually([this] { return frame().pane(ToolChainPaneId)->text() == QStringLiteral("V4-Debug"); }))
        << frame().pane(ToolChainPaneId)->text().toStdString();

    ASSERT_TRUE(frame().SetIdeMode(1)) << said();
    ASSERT_TRUE(frame().commands().execute(cmd::RunSkipBreakpoints));
    QTest::keyClick(parts->tty.ttyBar()->terminal(), Qt::Key_X);
    EXPECT_TRUE(eventually([] { return VIREO8031_GetIDataMem(0x30) == 'x'; }))
        << int(VIREO8031_GetIDataMem(0x30));
    ASSERT_TRUE(frame().commands().execute(cmd::BreakExecution));
    ASSERT_TRUE(eventually([this] { return frame().DebugState() == Paused; }));
    ASSERT_TRUE(frame().SetIdeMode(0));
    EXPECT_TRUE(boxTexts().empty()) << boxTexts().front();
}

// The SFR list in the debug layout reads the board as the session starts:
// the lists refreshed one after the other, each from the board once, with
// no read error while another list's read waits for its answer.
TEST_F(SessionGuiTest, TheSfrBarInTheDebugLayoutReadsTheBoardWithoutAnError)
{
    testtools::TestBoard board;
    keepSettings();
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Target"), 1);
    WriteProfileString(QStringLiteral("TTY Settings"), QStringLiteral("COM2 Device"), board.path());
    installSfrFiles(install(""));
    ASSERT_TRUE(start());
    openProject();
    ASSERT_TRUE(frame().SetIdeMode(1)) << said();
    if (frame().bar(SfrBarId)->isHidden()) {
        ASSERT_TRUE(frame().commands().execute(cmd::SfrWindow));
    }
    ASSERT_TRUE(frame().SetIdeMode(0));
    pump();

    // The debug layout now shows the SFR list with its watch tab.
    ASSERT_TRUE(frame().SetIdeMode(1)) << said();
    ZSfrManager &bar = *parts->debugger.sfrBar();
    ZSfrTree &sfrs = *bar.sfrTree();
    ASSERT_TRUE(eventually([&] { return sfrs.isVisible() && rowOf(sfrs, "SP") >= 0; }));
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        platform::pumpMessages();
    }
    EXPECT_NE(frame().pane(MessagePaneId)->text().toStdString(), "Cannot read memory page");
    // The board's chip after its reset: SP 07H.
    EXPECT_EQ(sfrs.topLevelItem(rowOf(sfrs, "SP"))->text(sfrs.valueColumn()).toStdString(), "0x07");
    ASSERT_TRUE(frame().SetIdeMode(0));
    EXPECT_TRUE(boxTexts().empty()) << boxTexts().front();
}

}  // namespace

namespace {

TEST_F(SessionGuiTest, AHexFileTheChipRejectsIsNotDownloaded)
{
    ASSERT_TRUE(start());
    app->downloadedFile = "old.hex";
    const std::string bad = scratch.write("bad.hex", ":0300000002004");
    EXPECT_FALSE(parts->session.DownloadHexFile(bad));
    EXPECT_EQ(frame().pane(MessagePaneId)->text(), QStringLiteral("CPU engine cannot read HEX file"));
    EXPECT_TRUE(app->downloadedFile.empty());

    const std::string good = scratch.write("good.hex", ":03000000020040BB\n:00000001FF\n");
    EXPECT_TRUE(parts->session.DownloadHexFile(good));
    EXPECT_EQ(app->downloadedFile, good);
    EXPECT_EQ(frame().pane(MessagePaneId)->text(), QStringLiteral("File downloaded successfully"));
}

TEST_F(SessionGuiTest, TheProgrammerStartsWithItsArgumentsAndNoShell)
{
    ASSERT_TRUE(start());
    const std::string program = scratch.write("programmer", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.log\"\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    app->settings().quentaPath = program;
    parts->session.OnLaunchProgrammer();
    EXPECT_EQ(suite_test::fileBytes(program + ".log"), program + "\nplover51\n");
    EXPECT_FALSE(frame().isMinimized());
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(SessionGuiTest, TheProgrammerIsFoundOnThePathByItsBareName)
{
    ASSERT_TRUE(start());
    EXPECT_EQ(app->settings().quentaPath, "quenta");
    const std::string program = scratch.write("tools/quenta", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.log\"\n");
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(scratch / "tools") + ":" + path);
    parts->session.OnLaunchProgrammer();
    qputenv("PATH", path);
    EXPECT_EQ(suite_test::fileBytes(program + ".log"), program + "\nplover51\n");
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(SessionGuiTest, AMissingProgrammerNamesItsSettingAndAsksToSearch)
{
    ASSERT_TRUE(start());
    // Found neither on the PATH nor at its path; a file that cannot run is
    // no program either.
    const std::string notRunnable = scratch.write("tools/quenta", "text");
    const struct {
        std::string setting;
        std::string text;
    } cases[] = {
        {"no-such-quenta", "Cannot find \"no-such-quenta\" on the PATH"},
        {scratch / "gone/quenta", "Cannot find \"" + scratch / "gone/quenta" + "\""},
        {notRunnable, "Cannot find \"" + notRunnable + "\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting);
        prompter.clear();
        app->settings().quentaPath = c.setting;
        prompter.answer(platform::Answer::No);
        parts->session.OnLaunchProgrammer();
        EXPECT_EQ(boxTexts(),
                  std::vector<std::string>{c.text +
                                           "\r\n(the \"Quenta Path\" setting)\r\nWould you like to "
                                           "search for it now?"});
        EXPECT_EQ(prompter.asked().front().caption, "Plover51 error");
        EXPECT_EQ(app->settings().quentaPath, c.setting);
    }
}

}  // namespace
