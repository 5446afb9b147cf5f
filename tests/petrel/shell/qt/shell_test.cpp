// The shell's commands, layout and idle work, offscreen.
#include "app_test_support.h"

#include "petrel/shell/command_ids.h"
#include "petrel/shell/qt/default_settings_dialog.h"
#include "petrel/shell/qt/profile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QSpinBox>
#include <QTest>

namespace petrel::test {
namespace {

using Shell = PetrelAppTest;

// The assembler's side of the shell with the state a test sets: it records
// the runs it is asked for (the real one: assembler_plugin_test.cpp).
struct RecordingAssembler : AssemblerJob {
    // Paths passed to Start, in order; an empty list proves that no build was begun.
    std::vector<std::string> started;
    bool running = false;
    int errors = 0;
    // Below zero stands for nothing assembled, which keeps StartSimulator disabled.
    int locationCounter = -1;

    void Start(const std::string &path) override
    {
        started.push_back(path);
        running = true;
    }
    // A single step ends the run, so the first idle work after Build brings the shell back to
    // Ready.
    void Step() override { running = false; }
    void Finish() override { running = false; }
    bool IsRunning() const override { return running; }
    int GetErrorCount() const override { return errors; }
    int GetLocationCounter() const override { return locationCounter; }
};

TEST_F(Shell, ArrangeLaysOutSourcesOutputRegistersAndWatchesAndLeavesTheRest)
{
    start();
    // Frames are indexed in the order they are opened here: output 0, registers 1, watch 2, ports
    // 3, internal memory 4 and a second watch 5.
    for (int id : {command::ViewOutput, command::ViewRegisters, command::ViewWatch, command::ViewPorts,
                   command::ViewIram, command::ViewWatch})
        app->Commands().execute(id);
    // Odd places that the arrangement would hardly produce, so a frame that was moved by mistake
    // shows up below.
    frames()[3]->SetNormalRect({5, 6, 205, 106});
    frames()[4]->SetNormalRect({50, 60, 250, 160});
    app->Commands().execute(command::ArrangeWindows);

    const QSize client = area().viewport()->size();
    const WindowRect whole{0, 0, client.width(), client.height()};
    for (CChildFrame *frame : frames()) {
        // Yields no rectangle for a kind that the arrangement leaves alone. The expected place is
        // worked out with the frame's own metrics, because these enter into the result.
        const std::optional<WindowRect> expected = ArrangedRect(frame->Kind(), frame->Metrics(), whole);
        if (expected) {
            EXPECT_EQ(frame->NormalRect(), *expected) << frame->Kind();
        }
    }
    // Both watch windows share their place; ports and memory stay.
    EXPECT_EQ(frames()[2]->NormalRect(), frames()[5]->NormalRect());
    EXPECT_EQ(frames()[3]->NormalRect(), (WindowRect{5, 6, 205, 106}));
    EXPECT_EQ(frames()[4]->NormalRect(), (WindowRect{50, 60, 250, 160}));
    // The output band lies below the sources' place, the registers right of it.
    EXPECT_EQ(frames()[0]->NormalRect().left, 0);
    EXPECT_EQ(frames()[1]->NormalRect().top, 0);
    EXPECT_GT(frames()[1]->NormalRect().left, client.width() / 2);
}

TEST_F(Shell, DefaultSettingsOkStoresAndWritesTheValuesCancelChangesNothing)
{
    start();
    // Fills in the dialog and closes it either way, so both runs make the same choices and differ
    // only in the ending. The numbers passed for the combo boxes are positions, not values: font
    // position 4 is size 12, and radix position 3 is binary. A failed ASSERT leaves the lambda
    // with the dialog still open.
    auto choose = [](QWidget *modal, int font, int tab, int radix, int processor, bool accept) {
        ASSERT_NE(qobject_cast<DefaultSettingsDialog *>(modal), nullptr);
        EXPECT_EQ(modal->windowTitle(), "Default Settings");
        modal->findChild<QComboBox *>("1034")->setCurrentIndex(font);
        modal->findChild<QSpinBox *>("1035")->setValue(tab);
        modal->findChild<QComboBox *>("1036")->setCurrentIndex(radix);
        modal->findChild<QComboBox *>("1037")->setCurrentIndex(processor);
        modal->findChild<QCheckBox *>("1040")->setChecked(true);
        accept ? static_cast<QDialog *>(modal)->accept() : static_cast<QDialog *>(modal)->reject();
    };
    // Must be set up before the command runs, as execute does not return until the modal dialog
    // has been closed.
    guitest::onNextModal([&](QWidget *m) { choose(m, 4, 4, 3, 2, false); });
    app->Commands().execute(command::Defaults);
    EXPECT_EQ(app->GetSettings().fontSize, 10);
    EXPECT_EQ(app->Radix().DefaultRadix(), RadixDecimal);
    // Looked up through a new Profile, so this tests what was stored and not what the application
    // holds in memory.
    EXPECT_FALSE(Profile().Contains("Settings", "FontSize"));

    guitest::onNextModal([&](QWidget *m) { choose(m, 4, 4, 3, 2, true); });
    app->Commands().execute(command::Defaults);
    const Settings &s = app->GetSettings();
    EXPECT_EQ(s.fontSize, 12);
    EXPECT_EQ(s.tabWidth, 4);
    EXPECT_EQ(s.processorType, 2);
    EXPECT_TRUE(s.generateSymFile);
    EXPECT_EQ(app->Radix().DefaultRadix(), RadixBinary);
    // The processor choice has to reach the simulator too, not just the settings: with type 2 the
    // stack limit is 0x80.
    EXPECT_EQ(app->Simulator().GetStackLimit(), 0x80);
    const Profile profile;
    EXPECT_EQ(profile.GetInt("Settings", "FontSize", 0), 12);
    EXPECT_EQ(profile.GetInt("Settings", "TabWidth", 0), 4);
    EXPECT_EQ(profile.GetInt("Settings", "ProcessorType", 0), 2);
    EXPECT_EQ(profile.GetInt("Settings", "GenerateSymFile", 0), 1);
    // The dialog was not asked to change this option; OK also writes values left as they were.
    EXPECT_EQ(profile.GetInt("Settings", "GenerateHexFile", 0), 1);
    // The default radix lives only in the radix block.
    EXPECT_FALSE(profile.Contains("Settings", "DefaultRadix"));
}

TEST_F(Shell, SettingsOutOfRangeFallBackToTheirDefaults)
{
    {
        // The block ends this Profile before the program starts, and Sync puts the values on disk
        // for it to read. Tab width 0, font size 99 and processor type 7 are to be replaced by 8,
        // 10 and 1, each on its own, while the valid "0" for the list file is kept.
        Profile profile;
        profile.WriteInt("Settings", "TabWidth", 0);
        profile.WriteInt("Settings", "FontSize", 99);
        profile.WriteInt("Settings", "ProcessorType", 7);
        profile.WriteString("Settings", "GenerateListFile", "0");
        profile.Sync();
    }
    start();
    EXPECT_EQ(app->GetSettings().tabWidth, 8);
    EXPECT_EQ(app->GetSettings().fontSize, 10);
    EXPECT_EQ(app->GetSettings().processorType, 1);
    EXPECT_FALSE(app->GetSettings().generateListFile);
    // The profile is an INI file under the maker's key.
    EXPECT_TRUE(Profile().fileName().endsWith("/Tamsel/Petrel.ini")) << Profile().fileName().toStdString();
}

TEST_F(Shell, RecentFileEntriesShowOnlyWhileTheyHoldAPath)
{
    {
        // Only the first entry is written, before the menu is built at the start; the second stays
        // empty and must be hidden as well as disabled.
        Profile profile;
        profile.WriteString("Recent File List", "File1", "/w/a.a51");
        profile.Sync();
    }
    start();
    QAction *first = app->Commands().action(command::RecentFiles[0]);
    QAction *second = app->Commands().action(command::RecentFiles[1]);
    // The ampersand makes the digit the menu's shortcut key and is part of the action's text.
    EXPECT_EQ(first->text(), "&1 /w/a.a51");
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    EXPECT_FALSE(second->isEnabled());
}

TEST_F(Shell, ASimulatorRunAdvancesInIdleSlicesUntilBreak)
{
    start();
    // SJMP $ at 0: a run that never ends by itself.
    CSimulator &sim = app->Simulator();
    // SJMP at address 0 with offset FE, which is -2 from the next address 2, jumps back to 0. The
    // last arguments are the source line and the source file; -1 means that no file belongs to the
    // code.
    sim.ClearCode();
    sim.StoreCode(0, 0x80, 0, -1);
    sim.StoreCode(1, 0xFE, 0, -1);
    sim.Start();
    platform::CommandTable &commands = app->Commands();
    commands.update();
    // A started session stands still until Continue, so at this point there is a run to resume but
    // none to break.
    EXPECT_TRUE(commands.action(command::Continue)->isEnabled());
    EXPECT_FALSE(commands.action(command::Break)->isEnabled());
    ASSERT_TRUE(commands.execute(command::Continue));
    EXPECT_TRUE(sim.IsRunning());
    EXPECT_TRUE(app->Idle().active());
    EXPECT_EQ(app->MainFrame()->Pane(command::BusyPane)->text(), "Busy");
    // Taken before events are processed: the counter can pass it by 10000 only if the event loop
    // keeps giving the simulator time.
    const std::uint32_t cycles = sim.Cpu().state().cycles;
    ASSERT_TRUE(guitest::processEventsUntil([&] { return sim.Cpu().state().cycles > cycles + 10000; }));
    EXPECT_TRUE(commands.action(command::Break)->isEnabled());
    EXPECT_FALSE(commands.action(command::StepInto)->isEnabled());

    ASSERT_TRUE(commands.execute(command::Break));
    // Waits for the idle work to settle instead of expecting the run to have ended when execute
    // returns.
    ASSERT_TRUE(guitest::processEventsUntil([&] { return !app->Idle().active(); }));
    EXPECT_FALSE(sim.IsRunning());
    // Break pauses the session rather than ending it, which is why stepping and StopSimulator are
    // offered afterwards.
    EXPECT_TRUE(sim.IsStarted());
    // The pane is refreshed from the event loop, so its text may lag behind the simulator and has
    // to be waited for.
    ASSERT_TRUE(
        guitest::processEventsUntil([&] { return app->MainFrame()->Pane(command::BusyPane)->text() == "Ready"; }));
    EXPECT_TRUE(commands.action(command::StepInto)->isEnabled());
    EXPECT_TRUE(commands.action(command::StopSimulator)->isEnabled());
}

TEST_F(Shell, WithoutAnAssemblerTheCommandsThatNeedItStayDisabled)
{
    start();
    // An open project alone must not enable Build. The file need not exist, because the test never
    // loads it.
    app->SetProjectPath("/w/p.p51");
    app->Commands().update();
    for (int id : {command::Build, command::StopBuild, command::StartSimulator, command::Continue, command::Download,
                   command::FindInFiles, command::MonitorStart, command::SaveAll})
        EXPECT_FALSE(app->Commands().action(id)->isEnabled()) << id;
    EXPECT_TRUE(app->Commands().action(command::CloseProject)->isEnabled());
    EXPECT_EQ(app->Commands().action(command::Project)->text(), "&Project: /w/p.p51");
    app->Commands().execute(command::CloseProject);
    EXPECT_EQ(app->ProjectPath(), "");
    // Closing the project clears the stored path at once, without waiting for the exit save.
    EXPECT_EQ(Profile().GetString("Settings", "ProjectFile"), "");
}

TEST_F(Shell, TheTitleNamesTheWorkspaceAndTheActiveWindow)
{
    start();
    app->Commands().execute(command::ViewRegisters);
    // The title is the workspace name followed by the active window's; DEFAULT appears when no
    // workspace file has been opened. Opening a window makes it active, so the second part changes
    // with each command.
    EXPECT_EQ(app->MainFrame()->windowTitle(), "DEFAULT - Register1");
    app->Commands().execute(command::ViewOutput);
    EXPECT_EQ(app->MainFrame()->windowTitle(), "DEFAULT - Output1");
}

TEST_F(Shell, AViewPluggedInForAKindShowsItsWindowsAndFollowsRefreshes)
{
    app = std::make_unique<CPetrelApp>();
    int refreshes = 0;
    // The factory is registered before InitInstance, so it is in place before a window of this
    // kind can be made.
    app->SetViewFactory(kind::Registers, [&refreshes](platform::Document &d) -> QWidget * {
        auto *view = new QLabel(QStringLiteral("registers"));
        // The label is the connection's context object, so Qt drops the connection when the view
        // is destroyed.
        QObject::connect(&d, &platform::Document::changed, view, [&refreshes] { ++refreshes; });
        return view;
    });
    ASSERT_TRUE(app->InitInstance({}));
    app->Commands().execute(command::ViewRegisters);
    app->Commands().execute(command::ViewPorts);
    ASSERT_EQ(frames().size(), 2);
    EXPECT_NE(qobject_cast<QLabel *>(frames()[0]->View()), nullptr);
    // Ports have no factory here: their window opens all the same, but not with the label made for
    // registers.
    EXPECT_EQ(qobject_cast<QLabel *>(frames()[1]->View()), nullptr);
    // Opening the windows may already have sent changes, so the test counts from here. One
    // registers window then means exactly one more.
    const int before = refreshes;
    app->RefreshAllViews();
    EXPECT_EQ(refreshes, before + 1);
}

TEST_F(Shell, BuildSavesTheSourcesFirstAndCancelLeavesTheAssemblerIdle)
{
    RecordingAssembler assembler;
    app = std::make_unique<CPetrelApp>();
    app->SetAssembler(&assembler);
    app->SetSourceEditor(std::make_unique<EditorPlugin>(*app));
    ASSERT_TRUE(app->InitInstance({}));
    app->SetProjectPath(path("p.a51"));
    app->Commands().execute(command::New);
    QWidget *view = frames()[0]->View();
    // The key presses go to the view and turn the untitled source into a modified one, which a
    // build has to save first.
    view->setFocus();
    QTest::keyClicks(view, "nop");

    // Rejecting the file dialog cancels the save and with it the build. The command itself still
    // counts as executed, so only the empty list of runs shows the difference.
    guitest::onNextModal([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
    ASSERT_TRUE(app->Commands().execute(command::Build));
    EXPECT_TRUE(assembler.started.empty());
    EXPECT_FALSE(app->Commands().action(command::StopBuild)->isEnabled());

    const QString named = QString::fromStdString(path("p.a51"));
    // The name is captured by value, since the handler runs later, from inside the dialog's own
    // event loop.
    guitest::onNextModal([named](QWidget *modal) {
        qobject_cast<QFileDialog *>(modal)->selectFile(named);
        static_cast<QDialog *>(modal)->accept();
    });
    ASSERT_TRUE(app->Commands().execute(command::Build));
    // The typed text must be on disk before the assembler is given the path, because the assembler
    // works from the file.
    EXPECT_EQ(suite_test::fileBytes(path("p.a51")), "nop");
    EXPECT_EQ(assembler.started, std::vector<std::string>{path("p.a51")});
    EXPECT_TRUE(app->Commands().action(command::StopBuild)->isEnabled());
    EXPECT_EQ(app->GetStatusText(), "Busy");
    // The idle work steps the run to its end.
    ASSERT_TRUE(guitest::processEventsUntil([&] { return !assembler.running; }));
    EXPECT_EQ(app->GetStatusText(), "Ready");
}

TEST_F(Shell, StartSimulatorNeedsCodeWithoutErrorsAndStepIntoStartsTheSession)
{
    RecordingAssembler assembler;
    app = std::make_unique<CPetrelApp>();
    app->SetAssembler(&assembler);
    ASSERT_TRUE(app->InitInstance({}));
    platform::CommandTable &commands = app->Commands();
    commands.update();
    EXPECT_FALSE(commands.action(command::StartSimulator)->isEnabled());  // nothing assembled
    // Code is now reported, but with one error. The two conditions are tested apart: first no
    // code, then code with an error.
    assembler.locationCounter = 4;
    assembler.errors = 1;
    commands.update();
    EXPECT_FALSE(commands.action(command::StartSimulator)->isEnabled());
    EXPECT_FALSE(commands.action(command::StepInto)->isEnabled());

    assembler.errors = 0;
    // The recorder produces no code, so the bytes are stored directly. After ClearCode they are
    // appended one after another, and the program counters expected below rely on the first
    // landing at address 0.
    CSimulator &sim = app->Simulator();
    sim.ClearCode();
    for (std::uint8_t byte : {0x74, 0x05, 0x04, 0x80, 0xFE})  // MOV A,#5; INC A; SJMP $
        sim.StoreCode(sim.GetHighestCodeAddress() + 1, byte, 0, -1);
    commands.update();
    EXPECT_TRUE(commands.action(command::StartSimulator)->isEnabled());
    // With no session open, StepInto starts one and carries out the first instruction in the same
    // call: the two bytes of MOV A,#5 take the counter from 0 to 2.
    ASSERT_TRUE(commands.execute(command::StepInto));
    EXPECT_TRUE(sim.IsStarted());
    EXPECT_FALSE(sim.IsRunning());
    EXPECT_EQ(sim.Cpu().state().pc, 2);
    ASSERT_TRUE(commands.execute(command::StepInto));
    // INC A is one byte long, so the counter goes from 2 to 3 and the accumulator from 5 to 6.
    EXPECT_EQ(sim.Cpu().state().pc, 3);
    EXPECT_EQ(sim.Cpu().state().direct[core51::ACC], 6);
    // A session that is already open cannot be started a second time; StopSimulator has to end it
    // first.
    EXPECT_FALSE(commands.action(command::StartSimulator)->isEnabled());
    ASSERT_TRUE(commands.execute(command::StopSimulator));
    EXPECT_FALSE(sim.IsStarted());
}

}  // namespace
}  // namespace petrel::test
