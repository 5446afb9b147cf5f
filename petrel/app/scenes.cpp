#include "petrel/app/scenes.h"

#include "petrel/find/find_in_files_state.h"
#include "petrel/shell/command_ids.h"
#include "petrel/shell/qt/petrel_app.h"
#include "petrel/shell/qt/profile.h"
#include "petrel/shell/workspace_file.h"

#include "petrel/link/qt/connection_dialog.h"
#include "petrel/shell/qt/child_frame.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <vector>

namespace petrel {

namespace {

const QString kMainWindow = QStringLiteral("main-window");
const QString kSourceBreakpoint = QStringLiteral("source-breakpoint");
const QString kSimulatorViews = QStringLiteral("simulator-views");
const QString kFindInFiles = QStringLiteral("find-in-files");
const QString kConnectionDialog = QStringLiteral("connection-dialog");
const QString kBoardDownload = QStringLiteral("board-download");

QString workFolder() { return QDir::homePath() + "/petrel-work"; }

// A sample program, copied out of the source tree: assembling it writes
// its listing, hex and link files beside it.
QString sampleSource(const QString &name = QStringLiteral("blink.a51")) { return workFolder() + "/" + name; }

void copySample(const QString &name)
{
    QDir().mkpath(workFolder());
    QFile::remove(sampleSource(name));
    QFile::copy(QString::fromLocal8Bit(qgetenv("SUITE_SOURCE_DIR")) + "/petrel/app/scenes/" + name, sampleSource(name));
}

// A workspace of the kind a user keeps, its windows filling the client area
// of a 1280 by 760 main window.
void writeWorkspace(const std::vector<WindowEntry> &windows, const QString &sample = QStringLiteral("blink.a51"))
{
    copySample(sample);
    QFile file(workFolder() + "/blink.wsp");
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray::fromStdString(FormatWorkspace(sampleSource(sample).toStdString(), 1, windows)));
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

// Handles events until done holds or the time is up.
void settleUntil(const std::function<bool()> &done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The Connection dialog, its device list open.
void stageConnectionDialog(CPetrelApp &app)
{
    auto *dialog = new CConnectionDlg(app.GetProfile(), app.MainFrame());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    settleUntil([dialog] { return dialog->isVisible(); }, 2000);
    if (auto *devices = dialog->findChild<QComboBox *>(QStringLiteral("device")))
        QTimer::singleShot(200, devices, &QComboBox::showPopup);
}

// The sample downloaded to the test board (in Petrel's protocol, on a
// pseudo-terminal) with F8 as the user does it; the board stops at BREAK
// and the session shows what it reported.
void stageBoardDownload(CPetrelApp &app)
{
    AssemblerJob *assembler = app.Assembler();
    const std::string source = sampleSource(QStringLiteral("monitor.a51")).toStdString();
    assembler->Start(source);
    while (assembler->IsRunning())
        assembler->Step();
    app.ShowOutputWindow();
    static QProcess board;  // until the program ends
    board.start(QCoreApplication::applicationDirPath() + "/test-board",
                {QStringLiteral("--petrel"), QStringLiteral("--break"),
                 QString::number(app.Simulator().MonitorBreakTarget(), 16)});
    if (!board.waitForReadyRead(5000)) {
        std::fprintf(stderr, "petrel: no test board (%s)\n", qPrintable(board.errorString()));
        return;
    }
    const QString device = QString::fromLocal8Bit(board.readLine()).trimmed();
    app.GetProfile().WriteString("ReaderPort", "Device1", device);
    app.GetProfile().WriteInt("ReaderPort", "Port", 0);
    app.Commands().update();
    QTimer::singleShot(300, [] {
        if (QWidget *dialog = QApplication::activeModalWidget())
            if (auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("1084")))
                ok->click();
    });
    app.Commands().execute(command::Download);
    // The download, the board's run to BREAK, its report, and the quiet
    // after which the views show it.
    const int breakLine = 13;
    settleUntil([&app] { return app.Simulator().IsStarted() && app.Simulator().GetPCLine() == breakLine; }, 15000);
    settleUntil([] { return false; }, 800);
    // The pairs in hexadecimal; the counter in RAM in sight.
    app.Radix().Set(RadixBlock::kRegisters + 11, RadixHexadecimal);
    app.Radix().Set(RadixBlock::kRegisters + 12, RadixHexadecimal);
    for (CChildFrame *frame : app.ChildFrames())
        if (frame->Kind() == kind::Iram)
            if (auto *view = qobject_cast<QAbstractScrollArea *>(frame->View()))
                view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() * 0x28 / 0x100);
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
    if (name == kConnectionDialog) {
        writeWorkspace({{"8051", "blink.a51", source, {0, 0, 1280, 688}}});
        return true;
    }
    if (name == kBoardDownload) {
        const std::string monitor = sampleSource(QStringLiteral("monitor.a51")).toStdString();
        writeWorkspace(
            {
                {"8051", "monitor.a51", monitor, {0, 0, 700, 500}},
                {"Output", "Output1", "", {0, 500, 700, 688}},
                {"Register", "Register1", "", {700, 0, 960, 330}},
                {"ConReg", "ConReg1", "", {700, 330, 960, 688}},
                {"IRAM", "IRAM1", "", {960, 0, 1280, 688}},
            },
            QStringLiteral("monitor.a51"));
        return true;
    }
    return false;
}

void StageScene(const QString &name, CPetrelApp &app)
{
    if (name == kConnectionDialog)
        return stageConnectionDialog(app);
    if (name == kBoardDownload) {
        if (app.Assembler() != nullptr)
            stageBoardDownload(app);
        return;
    }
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
