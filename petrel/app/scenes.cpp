#include "petrel/app/scenes.h"

#include "petrel/shell/qt/petrel_app.h"
#include "petrel/shell/qt/profile.h"
#include "petrel/shell/workspace_file.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <vector>

namespace petrel {

namespace {

const QString kMainWindow = QStringLiteral("main-window");
const QString kSourceBreakpoint = QStringLiteral("source-breakpoint");

QString workFolder() { return QDir::homePath() + "/petrel-work"; }

QString sampleSource() { return QString::fromLocal8Bit(qgetenv("SUITE_SOURCE_DIR")) + "/petrel/app/scenes/blink.a51"; }

// A workspace of the kind a user keeps, its windows filling the client area
// of a 1280 by 760 main window.
void writeWorkspace(const std::vector<WindowEntry> &windows)
{
    QDir().mkpath(workFolder());
    QFile file(workFolder() + "/blink.wsp");
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray::fromStdString(FormatWorkspace((workFolder() + "/blink.p51").toStdString(), 1, windows)));
    Profile profile;
    profile.WriteString("Settings", "LastWorkspace", workFolder() + "/blink.wsp");
    profile.WriteString("WindowPlacement", "MainFrame", "0, 0, 1, -1, -1, -1, -1, 0, 0, 1280, 760");
    profile.Sync();
}

// The code of blink.a51 as its lines hold it (from 0), so that the
// simulator stands in the source without an assembler.
struct CodeLine {
    int line;
    std::vector<std::uint8_t> bytes;
};
const CodeLine kBlinkCode[] = {
    {5, {0x75, 0x81, 0x2F}}, {6, {0xB2, 0x90}},  {7, {0x7F, 0x04}},  {8, {0x11, 0x0D}},
    {9, {0xDF, 0xFC}},       {10, {0x80, 0xF6}}, {13, {0x7E, 0xFA}}, {14, {0x7D, 0xFA}},
    {15, {0xDD, 0xFE}},      {16, {0xDE, 0xFA}}, {17, {0x22}},
};

void loadBlink(CSimulator &sim, const std::string &path)
{
    sim.ClearSourceFiles();
    sim.ClearCode();
    sim.ClearBreakpointBitmap();
    sim.ResetCpu();
    const int file = sim.AddSourceFile(path);
    int address = 0;
    for (const CodeLine &code : kBlinkCode)
        for (std::uint8_t byte : code.bytes)
            sim.StoreCode(address++, byte, code.line, file);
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
    return false;
}

void StageScene(const QString &name, CPetrelApp &app)
{
    if (name != kSourceBreakpoint)
        return;
    // Stopped at a breakpoint in DELAY, with another on the loop's jump.
    CSimulator &sim = app.Simulator();
    const std::string source = sampleSource().toStdString();
    loadBlink(sim, source);
    sim.Start();
    sim.ToggleBreakpoint(source, 13);
    sim.ToggleBreakpoint(source, 10);
    sim.Continue();
    while (sim.IsRunning())
        sim.RunSlice();
    app.ShowPCSource();
    app.RefreshAllViews();
}

}  // namespace petrel
