/*
 * Joins the TTY bar to the IDE through hooks and message handlers. The hooks reach the bar through
 * ttyBar, which builds it on first use and gives null while the frame or its dock is missing, so
 * they fall back to defaults or do nothing. Once the frame exists, handlers carry the simulated
 * chip's output to the bar, and typed characters and pin changes back to the chip, while the
 * target is 0. The scenes at the end fill the same bar with prepared content.
 */
#include "plover51/board/tty_parts.h"

#include "interfaces/vireo8031/vireo8031.h"
#include "plover51/shell/docking_bar.h"
#include "plover51/shell/frame_commands.h"
#include "plover51/shell/ide_frame.h"
#include "plover51/shell/plover_app.h"
#include "plover51/shell/private_messages.h"
#include "plover51/shell/scenes.h"
#include "plover51/board/download_dialog.h"
#include "plover51/board/port_pins_wnd.h"
#include "plover51/board/tty_settings_dlg.h"
#include "plover51/board/tty_terminal.h"
#include "plover51/board/tty_window.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStatusBar>
#include <QTabWidget>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace plover51 {

namespace {

// The SFR of each port P0 to P3.
constexpr unsigned PortSfr[] = {0x80, 0x90, 0xA0, 0xB0};

}  // namespace

TtyParts::TtyParts(CPLOVERApp &app) : app_(app)
{
    TtyHooks &tty = app.hooks().tty;
    tty.connect = [this] {
        if (ZTTYWindow *bar = ttyBar())
            bar->Connect();
    };
    tty.disconnect = [this] {
        if (ZTTYWindow *bar = ttyBar())
            bar->Disconnect();
    };
    tty.setSimulatedLink = [this](bool simulated) {
        if (ZTTYWindow *bar = ttyBar())
            bar->setSimulated(simulated);
    };
    tty.renameTabs = [this] {
        if (ZTTYWindow *bar = ttyBar())
            bar->UpdateTabs();
    };
    tty.charDelay = [this] { return ttyBar() != nullptr ? bar_->settings().charDelay : DefaultCharDelay; };
    tty.lineDelay = [this] { return ttyBar() != nullptr ? bar_->settings().lineDelay : DefaultLineDelay; };
    tty.lineAck = [this] { return ttyBar() != nullptr ? bar_->settings().lineAck : -1; };
    tty.connected = [this] { return ttyBar() != nullptr && bar_->connected(); };
    tty.options = [this] { OnTtyOptions(); };
    app.hooks().commands.ttyOptions = tty.options;
    tty.download = [this](const std::string &path, int mode) {
        // Mode 1 means Burn and 2 means Ascii; 0 and any other number mean Hex.
        return Download(path, mode == 1 ? DownloadMode::Burn : mode == 2 ? DownloadMode::Ascii : DownloadMode::Hex);
    };
    // The capture copies the hook already set before this lambda replaces it, so both run, the
    // earlier one first.
    app.hooks().frameCreated = [this, previous = app.hooks().frameCreated](ZIDEFrameWnd &frame) {
        if (previous)
            previous(frame);
        onFrameCreated(frame);
    };
}

TtyParts::~TtyParts() { app_.hooks().commands.ttyOptions = nullptr; }

// Callers must be ready for null. bar_ is a QPointer, so it turns null when the widget is
// destroyed and the next call builds another.
ZTTYWindow *TtyParts::ttyBar()
{
    // The frame connects its link while it makes its bars, before parts
    // are told it exists: the bar's content is made at the first need.
    if (bar_)
        return bar_;
    ZIDEFrameWnd *frame = app_.mainFrame();
    DockingBar *dock = frame != nullptr ? frame->bar(TtyBarId) : nullptr;
    if (dock == nullptr)
        return nullptr;
    bar_ = new ZTTYWindow(app_);
    bar_->setSimulated(app_.settings().target == 0);
    dock->setContent(bar_);
    return bar_;
}

void TtyParts::onFrameCreated(ZIDEFrameWnd &frame)
{
    ttyBar();
    FrameDispatcher &dispatcher = frame.dispatcher();
    dispatcher.setHandler(WM_SIM_IO, [this](const platform::Message &m) -> std::intptr_t {
        // A batch is taken whatever the target, so that the chip posts the
        // next one. A single notice is shown as a batch of one.
        vireo8031::IoBatch::Content batch;
        if (m.wParam == VIREO8031_IO_BATCH) {
            // A missing payload or one of another type fails the cast and leaves the batch empty.
            if (auto *taken = dynamic_cast<vireo8031::IoBatch *>(m.payload.get()))
                batch = taken->Take();
        } else if (m.wParam == VIREO8031_IO_SERIAL) {
            batch.serial.push_back(static_cast<char>(m.lParam));
        } else if (m.wParam >= VIREO8031_IO_PORT0 && m.wParam < VIREO8031_IO_PORT0 + 4) {
            // The mask keeps a port value from 0 to 255, since a negative entry means the port was
            // not written: a written 0 still counts.
            batch.ports[m.wParam - VIREO8031_IO_PORT0] = static_cast<int>(m.lParam & 0xFF);
        }
        ZTTYWindow *bar = ttyBar();
        if (bar == nullptr || app_.settings().target != 0)
            return 0;
        // What the program did since the last one: its bytes in one piece,
        // the last value of each port it wrote.
        if (!batch.serial.empty() || batch.droppedBytes > 0)
            bar->terminal()->AppendReceived(batch.serial, batch.droppedBytes);
        for (int port = 0; port < 4; ++port)
            if (const int value = batch.ports[static_cast<std::size_t>(port)]; value >= 0)
                bar->SetPortValue(port, value);
        return 0;
    });
    dispatcher.setHandler(WM_SIM_TTY_CHAR, [this](const platform::Message &m) -> std::intptr_t {
        // The character reaches the chip only with the simulator as target and debug information
        // enabled in the frame; otherwise it is dropped.
        ZIDEFrameWnd *f = app_.mainFrame();
        if (app_.settings().target == 0 && f != nullptr && f->IsDebugInfoEnabled())
            VIREO8031_TtyChar(static_cast<unsigned char>(m.wParam));
        return 0;
    });
    dispatcher.setHandler(WM_SIM_PORT_CHANGED, [this](const platform::Message &m) -> std::intptr_t {
        // Port 2 with lParam 0x5A writes 0x5A to SFR 0xA0. A number above 3 would read past
        // PortSfr and is ignored.
        const unsigned port = m.wParam & 0xFF;
        if (app_.settings().target == 0 && port < 4)
            VIREO8031_PutSFR(PortSfr[port], static_cast<unsigned char>(m.lParam));
        return 0;
    });
}

void TtyParts::OnTtyOptions()
{
    ZTTYWindow *bar = ttyBar();
    if (bar == nullptr)
        return;
    CTTYSettingsDlg dialog(*bar, app_.mainFrame());
    dialog.exec();
}

int TtyParts::Download(const std::string &path, DownloadMode mode)
{
    ZIDEFrameWnd *frame = app_.mainFrame();
    if (frame == nullptr)
        return DownloadFailed;
    CDownloadInProgressDlg dialog(QString::fromStdString(path), frame->statusBar(), mode, frame->handle(), frame);
    // Only ASCII mode takes the delays and the line acknowledgement from the bar; without a bar
    // the dialog keeps its own pacing.
    if (mode == DownloadMode::Ascii && ttyBar() != nullptr) {
        const TtySettings &s = bar_->settings();
        dialog.SetAsciiPacing(s.charDelay, s.lineDelay, s.lineAck);
    }
    return dialog.exec();
}

}  // namespace plover51

// --- Scenes ------------------------------------------------------------------------

namespace plover51 {

namespace {

ZTTYWindow *shownTtyBar(CPLOVERApp &app)
{
    // Needs the main frame to exist. The bar is looked up as a child of its dock, so it is found
    // only after ttyBar has put it there.
    ZIDEFrameWnd *frame = app.mainFrame();
    DockingBar *dock = frame->bar(TtyBarId);
    auto *bar = dock != nullptr ? dock->findChild<ZTTYWindow *>() : nullptr;
    if (bar == nullptr)
        return nullptr;
    dock->show();
    frame->resizeDocks({dock}, {460}, Qt::Horizontal);
    return bar;
}

// A pseudo-terminal standing in for a board: the scene writes what the
// board would send into its far end. Open until the program ends.
std::string openBoardLine(int &far)
{
    far = ::posix_openpt(O_RDWR | O_NOCTTY);
    // The line must be granted and unlocked before its other side can be opened by name.
    if (far < 0 || ::grantpt(far) != 0 || ::unlockpt(far) != 0)
        return {};
    const char *name = ::ptsname(far);
    return name != nullptr ? name : "";
}

// The TTY bar shown with a board as the target, on a line whose far end
// the scene holds; null when either cannot be had.
ZTTYWindow *boardTtyBar(CPLOVERApp &app, int &far)
{
    ZTTYWindow *bar = shownTtyBar(app);
    const std::string device = openBoardLine(far);
    if (bar == nullptr || device.empty())
        return nullptr;
    // Index 1 is port 2, as DeviceOf counts. The device is set before the target changes, so a
    // connection made from then on finds it.
    bar->settings().devices[1] = device;
    app.SetTarget(1);
    return bar;
}

}  // namespace

void RegisterTtyScenes()
{
    RegisterScene(QStringLiteral("tty-terminal"), [](CPLOVERApp &app) {
        // Static, so the descriptor outlives the scene: closing it would hang up the line.
        static int far = -1;
        ZTTYWindow *bar = boardTtyBar(app, far);
        if (bar == nullptr)
            return;
        // Lines ended by CR LF, and a count that rewrites its line.
        const char text[] = "PLOVER board monitor ready\r\n"
                            "> echo test: the quick brown fox 0123456789\r\n"
                            "Loading  25%\rLoading  50%\rLoading 100%\r\n"
                            "Temperature  23.5 C\r\nTemperature  23.6 C\r\nTemperature  23.6 C\r\n> ";
        if (::write(far, text, sizeof text - 1) < 0)
            return;
        const QDeadlineTimer deadline(2000);
        // The text holds six line feeds, so the sixth line break in the terminal means that all
        // full lines have come; the loop gives up after 2 seconds. Events must be processed here,
        // as the characters arrive through messages.
        while (bar->terminal()->text().count(QLatin1Char('\n')) < 6 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    });
    RegisterScene(QStringLiteral("tty-settings"), [](CPLOVERApp &app) {
        ZIDEFrameWnd *frame = app.mainFrame();
        DockingBar *dock = frame->bar(TtyBarId);
        auto *bar = dock != nullptr ? dock->findChild<ZTTYWindow *>() : nullptr;
        if (bar == nullptr)
            return;
        // Shown without blocking, so the dialog must outlive the scene; it is on the heap and
        // deletes itself on closing.
        auto *dialog = new CTTYSettingsDlg(*bar, frame);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    });
    // The board takes its time to answer: the dialog is seen at its start.
    RegisterScene(QStringLiteral("download-progress"), [](CPLOVERApp &app) {
        static int far = -1;
        if (boardTtyBar(app, far) == nullptr)
            return;
        const QString file = QDir(QDir::tempPath()).filePath(QStringLiteral("plover51-scene-blinky.hex"));
        QFile hex(file);
        // One Intel HEX record with three bytes for address 0, then the end record. The checksum
        // CB brings 03 + 02 + 30 to 100 in hex.
        if (!hex.open(QIODevice::WriteOnly) || hex.write(":03000000020030CB\r\n:00000001FF\r\n") < 0)
            return;
        // Closing flushes the text to disk before the dialog is given the path.
        hex.close();
        ZIDEFrameWnd *frame = app.mainFrame();
        auto *dialog = new CDownloadInProgressDlg(file, frame->statusBar(), DownloadMode::Hex, frame->handle(), frame);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    });
    RegisterScene(QStringLiteral("simio-pins"), [](CPLOVERApp &app) {
        ZTTYWindow *bar = shownTtyBar(app);
        if (bar == nullptr)
            return;
        bar->UpdateTabs();
        bar->tabs()->setCurrentIndex(1);
        // 0x5A is 01011010, so from bit 7 on the left port 1 shows low, high, low, high, high,
        // low, high, low.
        const int values[] = {0xFF, 0x5A, 0x0F, 0xC3};
        for (int port = 0; port < 4; ++port)
            bar->SetPortValue(port, values[port]);
    });
}

}  // namespace plover51
