#include "petrel/app/scenes.h"

#include "petrel/find/find_in_files_state.h"
#include "petrel/shell/command_ids.h"
#include "petrel/shell/qt/petrel_app.h"
#include "petrel/shell/qt/profile.h"
#include "petrel/shell/workspace_file.h"

#include <QDir>
#include <QFile>

#include <vector>

namespace petrel {

namespace {

const QString kMainWindow = QStringLiteral("main-window");
const QString kSourceBreakpoint = QStringLiteral("source-breakpoint");
const QString kSimulatorViews = QStringLiteral("simulator-views");
const QString kFindInFiles = QStringLiteral("find-in-files");

QString workFolder() { return QDir::homePath() + "/petrel-work"; }

// The sample program, copied out of the source tree: assembling it writes
// its listing, hex and link files beside it.
QString sampleSource() { return workFolder() + "/blink.a51"; }

void copySample()
{
    QDir().mkpath(workFolder());
    QFile::remove(sampleSource());
    QFile::copy(QString::fromLocal8Bit(qgetenv("SUITE_SOURCE_DIR")) + "/petrel/app/scenes/blink.a51", sampleSource());
}

// A workspace of the kind a user keeps, its windows filling the client area
// of a 1280 by 760 main window.
void writeWorkspace(const std::vector<WindowEntry> &windows)
{
    copySample();
    QFile file(workFolder() + "/blink.wsp");
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray::fromStdString(FormatWorkspace(sampleSource().toStdString(), 1, windows)));
    Profile profile;
    profile.WriteString("Settings", "LastWorkspace", workFolder() + "/blink.wsp");
    profile.WriteString("WindowPlacement", "MainFrame", "0, 0, 1, -1, -1, -1, -1, 0, 0, 1280, 760");
    profile.Sync();
}

// Stopped in DELAY after a few rounds, the registers and stack in view and
// a few watches in several radixes.
void stageSimulatorViews(CPetrelApp &app)
{
    CSimulator &sim = app.Simulator();
    for (int step = 0; step < 40; ++step)
        sim.StepInto();
    app.Radix().Set(RadixBlock::kRegisters + 11, RadixHexadecimal);
    app.Radix().Set(RadixBlock::kRegisters + 12, RadixHexadecimal);
    sim.SetWatchItem("R7", WatchRegister, WatchByte, 0, "", 0, 0, RadixDecimal, -1);
    sim.SetWatchItem("SP", WatchRegister, WatchByte, 0, "", 0, 0, RadixHexadecimal, -1);
    sim.SetWatchItem("LED", WatchDirectMemory, WatchBit, 0, "", 0, 0, RadixDefault, -1);
    sim.SetWatchItem("30H", WatchIndirectMemory, WatchWord, 0, "1,0", 0, 0, RadixHexadecimal, -1);
    sim.SetWatchItem("R6", WatchRegister, WatchByte, 0, "", 0, 0, RadixBinary, -1);
    sim.SetWatchItem("Cycles", WatchSimulationResult, WatchByte, 0, "", 0, 0, RadixDecimal, -1);
    sim.SetWatchItem("Max SP", WatchSimulationResult, WatchByte, 0, "", 0, 0, RadixHexadecimal, -1);
    app.ShowPCSource();
    app.RefreshAllViews();
}

}  // namespace

bool PrepareScene(const QString &name)
{
    const std::string source = sampleSource().toStdString();
    if (name == kMainWindow) {
        writeWorkspace({
            {"8051", "blink.a51", source, {0, 0, 880, 500}},
            {"Output", "Output1", "", {0, 500, 880, 688}},
            {"Register", "Register1", "", {880, 0, 1280, 330}},
            {"Watch", "Watch1", "", {880, 330, 1280, 688}},
        });
        return true;
    }
    if (name == kSourceBreakpoint) {
        writeWorkspace({{"8051", "blink.a51", source, {0, 0, 1280, 688}}});
        return true;
    }
    if (name == kSimulatorViews) {
        writeWorkspace({
            {"8051", "blink.a51", source, {0, 0, 700, 688}},
            {"Register", "Register1", "", {700, 0, 960, 330}},
            {"IRAM", "IRAM1", "", {960, 0, 1280, 688}},
            {"Watch", "Watch1", "", {700, 330, 960, 688}},
        });
        return true;
    }
    if (name == kFindInFiles) {
        writeWorkspace({
            {"8051", "blink.a51", source, {0, 0, 1280, 440}},
            {"Output", "Output1", "", {0, 440, 1280, 688}},
        });
        return true;
    }
    return false;
}

void StageScene(const QString &name, CPetrelApp &app)
{
    if (name == kFindInFiles) {
        // The hits of a whole-word search, as the idle work lists them.
        CFindInFilesState find;
        find.Start("r7", workFolder().toStdString(), "*.a51", app.Output(), false, true, true);
        while (find.IsRunning())
            find.Step();
        app.ShowOutputWindow();
        app.RefreshAllViews();
        return;
    }
    AssemblerJob *assembler = app.Assembler();
    if (assembler == nullptr)
        return;
    if (name == kMainWindow) {
        // Built as the user does: the idle work runs the assembler into the
        // output window.
        app.Commands().execute(command::Build);
        return;
    }
    if (name != kSourceBreakpoint && name != kSimulatorViews)
        return;
    const std::string source = sampleSource().toStdString();
    assembler->Start(source);
    while (assembler->IsRunning())
        assembler->Step();
    CSimulator &sim = app.Simulator();
    sim.Start();
    if (name == kSimulatorViews) {
        stageSimulatorViews(app);
        return;
    }
    // Stopped at a breakpoint in DELAY, with another on the loop's jump.
    sim.ToggleBreakpoint(source, 13);
    sim.ToggleBreakpoint(source, 10);
    sim.Continue();
    while (sim.IsRunning())
        sim.RunSlice();
    app.ShowPCSource();
    app.RefreshAllViews();
}

}  // namespace petrel
