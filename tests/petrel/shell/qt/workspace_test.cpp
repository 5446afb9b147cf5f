// Starts of the program with and without a workspace, and the workspace
// commands, offscreen.
#include "app_test_support.h"

#include "petrel/shell/command_ids.h"
#include "petrel/shell/qt/profile.h"
#include "platform/files.h"
#include "tests/support/locked_path.h"

#include <QFileDialog>
#include <QMdiSubWindow>

namespace petrel::test {
namespace {

using Workspace = PetrelAppTest;

// Stores one profile value for the app to find at its next start, so it has to run before start().
// The profile object here is a short-lived one of the test's own, and Sync pushes the value out
// before that object goes.
void writeProfile(const char *section, const char *key, const QString &value)
{
    Profile profile;
    profile.WriteString(section, key, value);
    profile.Sync();
}

TEST_F(Workspace, AStartWithoutArgumentsRestoresTheWorkspaceWindowsAndOpensNoEmptyDocument)
{
    // A Window line holds kind, name, path and then top, left, bottom, right. The Scope line names
    // a kind that yields no window: it has to be skipped without stopping the lines after it, so
    // five Window lines give four frames.
    ScratchDir::writeFile(path("lab.wsp"),
                          "Project=/boards/lab.p51\r\n"
                          "ProcessorType=3\r\n"
                          "Window=Output,Output1,,400,0,560,600\r\n"
                          "Window=Scope,Scope1,,1,2,3,4\r\n"
                          "Window=Register,Register1,,0,600,300,900\r\n"
                          "Window=Port,Port1,,10,20,200,300\r\n"
                          "Window=Watch,Watch1,,300,600,560,900\r\n");
    writeProfile("Settings", "LastWorkspace", QString::fromStdString(path("lab.wsp")));
    start();

    const QList<CChildFrame *> opened = frames();
    ASSERT_EQ(opened.size(), 4);
    const int kinds[] = {kind::Output, kind::Registers, kind::Ports, kind::Watch};
    // WindowRect runs left, top, right, bottom, so each pair is swapped against the file: Output's
    // 400,0,560,600 becomes {0, 400, 600, 560}.
    const WindowRect rects[] = {{0, 400, 600, 560}, {600, 0, 900, 300}, {20, 10, 300, 200}, {600, 300, 900, 560}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(opened[i]->Kind(), kinds[i]);
        EXPECT_EQ(opened[i]->NormalRect(), rects[i]) << i;
        EXPECT_EQ(opened[i]->geometry(), toQRect(rects[i])) << i;
    }
    // One document per restored window, and none from the source template: a start that restores a
    // workspace must not add an untitled source beside it.
    EXPECT_EQ(app->Documents().allDocuments().size(), 4);
    EXPECT_TRUE(app->Documents().findTemplate(kind::Source)->documents().isEmpty());
    EXPECT_EQ(app->ProjectPath(), "/boards/lab.p51");
    EXPECT_EQ(app->GetSettings().processorType, 3);
    EXPECT_EQ(app->WorkspacePath(), path("lab.wsp"));
    EXPECT_FALSE(app->UsingDefaultWorkspace());
    EXPECT_TRUE(app->Commands().action(command::CloseWorkspace)->isEnabled());
    // The project named in the workspace is also copied into the profile during the start, before
    // any exit.
    EXPECT_EQ(Profile().GetString("Settings", "ProjectFile"), "/boards/lab.p51");
    EXPECT_TRUE(prompter.asked().empty());
}

TEST_F(Workspace, WindowsComeBackAtTheirExactRectanglesAfterAnExit)
{
    start();
    EXPECT_TRUE(app->UsingDefaultWorkspace());
    EXPECT_FALSE(app->Commands().action(command::CloseWorkspace)->isEnabled());
    app->Commands().execute(command::ViewOutput);
    app->Commands().execute(command::ViewRegisters);
    app->Commands().execute(command::ViewRegisters);
    app->Commands().execute(command::ViewXram);
    // Odd, uneven numbers, so that a swapped coordinate or a rounding on the way through the file
    // shows up. The order matches the four view commands above: output, two register windows,
    // XRAM.
    const WindowRect rects[] = {{3, 410, 611, 577}, {640, 0, 901, 333}, {650, 20, 911, 353}, {30, 40, 331, 271}};
    for (int i = 0; i < 4; ++i)
        frames()[i]->SetNormalRect(rects[i]);
    exit();

    // The exit wrote the default workspace into the user's own folder and
    // nothing into the folder the program started from.
    const std::string user = folder / "config/Tamsel/Petrel";
    EXPECT_EQ(CPetrelApp::UserFolder(), user);
    const std::string written = suite_test::fileBytes(user + "/DEFAULT.WSP").value_or("");
    // The third rectangle, {650, 20, 911, 353}, written top first. It belongs to the second
    // register window, hence Register2.
    EXPECT_NE(written.find("Window=Register,Register2,,20,650,353,911\r\n"), std::string::npos) << written;
    EXPECT_EQ(suite_test::fileBytes(user + "/RADIX.DAT").value_or("").size(), RadixBlock::kSize);
    EXPECT_TRUE(suite_test::fileBytes(user + "/WATCH.DAT").has_value());
    for (const char *name : {"DEFAULT.WSP", "RADIX.DAT", "WATCH.DAT"})
        EXPECT_FALSE(std::filesystem::exists(path(name))) << name;
    // Apart from the workspace, the profile keeps a last rectangle per kind of window, also top
    // first: {30, 40, 331, 271} is stored as 40,30,271,331.
    EXPECT_EQ(Profile().GetString("WindowPlacement", "XRAMWindow"), "40,30,271,331");

    // No LastWorkspace was set, so the second start reads the default workspace that the exit has
    // just written.
    start();
    const QList<CChildFrame *> restored = frames();
    ASSERT_EQ(restored.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(restored[i]->geometry(), toQRect(rects[i])) << i;
}

TEST_F(Workspace, SaveWorkspaceWhileTheDefaultIsInUseAsksForANameThatTheNextStartOpens)
{
    start();
    app->Commands().execute(command::ViewWatch);
    const QString named = QString::fromStdString(path("bench.wsp"));
    // The handler has to be in place before the command runs, because execute does not come back
    // until the modal dialog is closed.
    guitest::onNextModal([named](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(named);
        // QFileDialog declares accept as protected, while QDialog has it public. The call is
        // virtual, so the file dialog's own accept still runs.
        static_cast<QDialog *>(dialog)->accept();
    });
    app->Commands().execute(command::SaveWorkspace);
    EXPECT_EQ(app->WorkspacePath(), named.toStdString());
    EXPECT_FALSE(app->UsingDefaultWorkspace());
    EXPECT_TRUE(app->Commands().action(command::CloseWorkspace)->isEnabled());
    // The file is looked at before the exit, which shows that the command itself wrote it.
    EXPECT_NE(suite_test::fileBytes(path("bench.wsp")).value_or("").find("Window=Watch,Watch1,,"), std::string::npos);
    exit();

    start();
    EXPECT_EQ(app->WorkspacePath(), named.toStdString());
    ASSERT_EQ(frames().size(), 1);
    EXPECT_EQ(frames()[0]->Kind(), kind::Watch);

    // Close Workspace goes back to the default one, empty here.
    app->Commands().execute(command::CloseWorkspace);
    EXPECT_TRUE(frames().isEmpty());
    EXPECT_TRUE(app->UsingDefaultWorkspace());
    EXPECT_EQ(app->WorkspacePath(), CPetrelApp::UserFolder() + "/DEFAULT.WSP");
    // With the entry emptied, the next start falls back to the default workspace instead of
    // reopening bench.wsp.
    EXPECT_EQ(Profile().GetString("Settings", "LastWorkspace"), "");
}

TEST_F(Workspace, OpeningARecentWorkspaceSavesTheOldOneAndMovesTheNewToTheTop)
{
    ScratchDir::writeFile(path("a.wsp"), "Project=/a.p51\r\nWindow=Port,Port1,,0,0,100,200\r\n");
    ScratchDir::writeFile(path("b.wsp"), "Project=/b.p51\r\nWindow=DRAM,DRAM1,,5,5,150,250\r\n");
    writeProfile("Recent File List", "Workspace1", QString::fromStdString(path("a.wsp")));
    writeProfile("Recent File List", "Workspace2", QString::fromStdString(path("b.wsp")));
    writeProfile("Settings", "LastWorkspace", QString::fromStdString(path("a.wsp")));
    start();
    ASSERT_EQ(frames().size(), 1);
    // Moves the window away from the 0,0,100,200 in a.wsp, so that the check at the end can tell a
    // newly saved file from the untouched one.
    frames()[0]->SetNormalRect({1, 2, 101, 202});
    // The command array counts from 0 and the menu from 1, so index 1 is the profile's Workspace2
    // and shows as &2.
    EXPECT_EQ(app->Commands().action(command::RecentWorkspaces[1])->text(),
              QString::fromStdString("&2 " + path("b.wsp")));

    app->Commands().execute(command::RecentWorkspaces[1]);
    ASSERT_EQ(frames().size(), 1);
    EXPECT_EQ(frames()[0]->Kind(), kind::Dram);
    EXPECT_EQ(app->ProjectPath(), "/b.p51");
    EXPECT_EQ(app->RecentWorkspaces().Entry(0), path("b.wsp"));
    EXPECT_EQ(app->RecentWorkspaces().Entry(1), path("a.wsp"));
    EXPECT_EQ(Profile().GetString("Recent File List", "Workspace1").toStdString(), path("b.wsp"));
    EXPECT_EQ(Profile().GetString("Settings", "LastWorkspace").toStdString(), path("b.wsp"));
    // Switching saved a.wsp first, with the moved window: {1, 2, 101, 202} is written as
    // 2,1,202,101.
    EXPECT_NE(suite_test::fileBytes(path("a.wsp")).value_or("").find("Window=Port,Port1,,2,1,202,101"),
              std::string::npos);
}

TEST_F(Workspace, AFileFarLargerThanAWorkspaceIsRefusedAndNeverSavedOver)
{
    std::string huge = "Project=/a.p51\r\n";
    // Stops at the first size past the limit, so the file is too large by no more than one Window
    // line. The content is otherwise valid, which leaves the size as the sole reason to refuse it.
    while (huge.size() <= platform::kMaxSmallFileBytes)
        huge += "Window=Port,Port1,,0,0,100,200\r\n";
    ScratchDir::writeFile(path("huge.wsp"), huge);
    ScratchDir::writeFile(path("a.wsp"), "Window=DRAM,DRAM1,,5,5,150,250\r\n");
    const std::string told = "The workspace file " + path("huge.wsp") + " is too large to read: " +
        std::to_string(huge.size()) + " bytes, at most " + std::to_string(platform::kMaxSmallFileBytes) +
        ". It is not opened, and no workspace is saved over it.";

    // Opened by the user: refused before anything closes.
    writeProfile("Settings", "LastWorkspace", QString::fromStdString(path("a.wsp")));
    start();
    ASSERT_EQ(frames().size(), 1);
    // The size has to be checked before the current workspace is closed. Otherwise a refusal would
    // leave the user with neither workspace, and the frame and path checked below would be gone.
    EXPECT_FALSE(app->OpenWorkspace(path("huge.wsp")));
    EXPECT_EQ(prompter.messageTexts(), std::vector<std::string>{told});
    EXPECT_EQ(frames().size(), 1);
    EXPECT_EQ(app->WorkspacePath(), path("a.wsp"));
    exit();

    // The last workspace at a start: not read, and not written at the exit.
    writeProfile("Settings", "LastWorkspace", QString::fromStdString(path("huge.wsp")));
    start();
    // The prompter keeps its messages from one start to the next, so the refusal from the first
    // half is still in the list and the last entry is the one to look at.
    EXPECT_EQ(prompter.messageTexts().back(), told);
    EXPECT_TRUE(frames().isEmpty());
    // An empty path means that no workspace is current. The exit then has no file to write, and
    // huge.wsp keeps its bytes.
    EXPECT_TRUE(app->WorkspacePath().empty());
    exit();
    EXPECT_EQ(suite_test::fileBytes(path("huge.wsp")), huge);
}

TEST_F(Workspace, AWorkspaceThatCannotBeWrittenIsSaid)
{
    start();
    // The folder "missing" was not created, so opening the file fails. The system's own error text
    // is appended to the message on a second line.
    EXPECT_FALSE(app->SaveWorkspace(path("missing/x.wsp")));
    EXPECT_EQ(prompter.messageTexts(),
              std::vector<std::string>{"Unable to open file to save workspace into.\nNo such file or directory"});
}

TEST_F(Workspace, WatchAndRadixFilesThatCannotBeSavedAreSaidAndTheOldOnesStay)
{
    std::filesystem::create_directories(path("lab"));
    ScratchDir::writeFile(path("lab/lab.wsp"), "Project=\r\n");
    ScratchDir::writeFile(path("lab/RADIX.DAT"), "old");
    writeProfile("Settings", "LastWorkspace", QString::fromStdString(path("lab/lab.wsp")));
    start();
    app->Simulator().SetWatchItem("A", WatchRegister, WatchByte, 0, "", 0, 0, 0, -1);
    {
        // The folder is locked for the exit alone. The scope ends before the checks below, which
        // have to look into that folder again.
        suite_test::LockedPath locked(path("lab"));
        exit();
    }
    const std::string reason = " (permission denied); the file there stays as it was.";
    // One failed save does not stop the next: the workspace, the radixes and the watch list are
    // each tried and each reported, in this order. The data files go beside lab.wsp, not into the
    // user's folder.
    EXPECT_EQ(prompter.messageTexts(),
              (std::vector<std::string>{"Unable to open file to save workspace into.\nPermission denied",
                                        "Unable to save the display radixes into " + path("lab/RADIX.DAT") + reason,
                                        "Unable to save the watch list into " + path("lab/WATCH.DAT") + reason}));
    EXPECT_EQ(suite_test::fileBytes(path("lab/RADIX.DAT")), "old");
    EXPECT_FALSE(std::filesystem::exists(path("lab/WATCH.DAT")));
}

TEST_F(Workspace, FileDialogsStartInTheActiveSourcesFolderElseTheLastOneChosen)
{
    std::filesystem::create_directories(path("src"));
    std::filesystem::create_directories(path("other"));
    ScratchDir::writeFile(path("src/main.a51"), "\tNOP\n");
    ScratchDir::writeFile(path("other/util.a51"), "\tRET\n");
    start();
    // Where the Open dialog starts; it then takes the file given, if any.
    auto openDialog = [this](const std::string &choose) {
        // Captured by reference, which is sound because the dialog opens and closes inside
        // execute, while this variable is still alive.
        QString started;
        guitest::onNextModal([&started, choose](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            ASSERT_NE(dialog, nullptr);
            // Read before selectFile, since selecting an absolute path moves the dialog to that
            // file's folder and would hide where it started.
            started = dialog->directory().absolutePath();
            if (choose.empty())
                return dialog->reject();
            dialog->selectFile(QString::fromStdString(choose));
            static_cast<QDialog *>(dialog)->accept();
        });
        app->Commands().execute(command::Open);
        return started.toStdString();
    };
    // Nothing open and nothing chosen yet: home, not the current folder.
    EXPECT_EQ(openDialog(path("other/util.a51")), QDir::homePath().toStdString());
    // Closes the source just opened; with it active, the next dialog would start in "other"
    // because of the source and prove nothing about the remembered folder.
    app->CloseAllDocuments();
    EXPECT_EQ(openDialog(""), path("other"));  // the last one chosen
    app->OpenSourceFile(QString::fromStdString(path("src/main.a51")));
    EXPECT_EQ(openDialog(""), path("src"));  // the active source's
    exit();
    start();
    EXPECT_EQ(openDialog(""), path("src"));  // the workspace brought the source back
    app->CloseAllDocuments();
    // Opening main.a51 directly did not count as a choice in the dialog, so the remembered folder
    // is still "other", and it has outlived the exit.
    EXPECT_EQ(openDialog(""), path("other"));  // kept for the next start
}

TEST_F(Workspace, AFileNamedOnTheCommandLineThatCannotBeReadIsSaidAndNotOpened)
{
    start({QString::fromStdString(path("gone.a51"))});
    EXPECT_EQ(prompter.messageTexts(),
              std::vector<std::string>{"Unable to locate specified file: " + path("gone.a51")});
    EXPECT_TRUE(app->Documents().allDocuments().isEmpty());
    exit();

    // There, but not to be read: it says so.
    ScratchDir::writeFile(path("locked.a51"), "\tNOP\n");
    // Drops the message of the first start, so that the full comparison below sees just the second
    // one.
    prompter.clear();
    {
        // Locked during the start, when the file named on the command line is opened. The file
        // exists, so the message differs from the one for a missing file.
        suite_test::LockedPath locked(path("locked.a51"));
        start({QString::fromStdString(locked.path())});
    }
    EXPECT_EQ(prompter.messageTexts(), std::vector<std::string>{"Unable to open specified file: " +
                                                                path("locked.a51") + " (permission denied)"});
    EXPECT_TRUE(app->Documents().allDocuments().isEmpty());
}

TEST_F(Workspace, EveryViewCommandOpensOneMoreWindowOfItsKind)
{
    start();
    const std::pair<int, int> commands[] = {
        {command::ViewOutput, kind::Output}, {command::ViewRegisters, kind::Registers},
        {command::ViewPorts, kind::Ports},   {command::ViewDram, kind::Dram},
        {command::ViewIram, kind::Iram},     {command::ViewXram, kind::Xram},
        {command::ViewWatch, kind::Watch},   {command::ViewControlRegisters, kind::ControlRegisters},
    };
    for (const auto &[id, kind] : commands) {
        // New frames are added at the end of the list, so the count before the commands is also
        // the index of the first new frame.
        const qsizetype before = frames().size();
        ASSERT_TRUE(app->Commands().execute(id));
        ASSERT_TRUE(app->Commands().execute(id));
        ASSERT_EQ(frames().size(), before + 2);
        EXPECT_EQ(frames()[before]->Kind(), kind);
        EXPECT_EQ(frames()[before + 1]->Kind(), kind);
        EXPECT_NE(frames()[before]->windowTitle(), frames()[before + 1]->windowTitle());
    }
    // The output windows took places 0 and 1, so the register windows are at 2 and 3. Numbering
    // starts again at 1 for each kind.
    EXPECT_EQ(frames()[2]->windowTitle(), "Register1");
    EXPECT_EQ(frames()[3]->windowTitle(), "Register2");
}

TEST_F(Workspace, AMaximisedWindowIsRememberedForTheFirstWindowOfAnEmptyFrame)
{
    start();
    app->Commands().execute(command::ViewOutput);
    // Set before maximising, so that there is a normal rectangle for the exit to save next to the
    // maximised state.
    frames()[0]->SetNormalRect({10, 10, 400, 300});
    frames()[0]->showMaximized();
    exit();
    EXPECT_EQ(Profile().GetInt("WindowPlacement", "OpenClientMaximized", 0), 1);

    start();
    ASSERT_EQ(frames().size(), 1);
    EXPECT_TRUE(frames()[0]->isMaximized());
    // Its normal rectangle is the saved one.
    EXPECT_EQ(frames()[0]->NormalRect(), (WindowRect{10, 10, 400, 300}));
    frames()[0]->showNormal();
    // Right and bottom are exclusive: the width is 400 - 10 = 390 and the height 300 - 10 = 290.
    EXPECT_EQ(frames()[0]->geometry(), QRect(10, 10, 390, 290));
}

TEST_F(Workspace, WithoutAWorkspaceEntryANewWindowTakesTheLastRectangleOfItsKind)
{
    writeProfile("WindowPlacement", "WatchWindow", "20,30,220,330");
    start();
    app->Commands().execute(command::ViewWatch);
    // The profile's 20,30,220,330 is top, left, bottom, right, which gives x 30, y 20, width 330 -
    // 30 = 300 and height 220 - 20 = 200.
    EXPECT_EQ(frames()[0]->geometry(), QRect(30, 20, 300, 200));
}

TEST_F(Workspace, TheMainWindowIsPutBackOnTheScreen)
{
    // Unlike the view windows, the main frame's last four numbers run left, top, right, bottom.
    // From -300 to 500 is 800 wide, and the window starts off the left edge.
    writeProfile("WindowPlacement", "MainFrame", "0, 0, 1, -1, -1, -1, -1, -300, 40, 500, 540");
    start();
    // The window is moved and not cut: x goes from -300 to 0 while the 800 by 500 size stays. The
    // exit then saves the corrected position.
    EXPECT_EQ(app->MainFrame()->geometry(), QRect(0, 40, 800, 500));
    exit();
    EXPECT_EQ(Profile().GetString("WindowPlacement", "MainFrame"), "0, 0, 1, -1, -1, -1, -1, 0, 40, 800, 540");
    // The fallback of -1 tells a stored 0 from an entry that was not written.
    EXPECT_EQ(Profile().GetInt("WindowPlacement", "MainFrameZoomed", -1), 0);
}

}  // namespace
}  // namespace petrel::test
