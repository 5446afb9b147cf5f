/*
 * Joins the serial port, the download dialog and the monitor poll to the program's idle work.
 * StartDownload and StartMonitor get the port open through Connect and wake the idle work;
 * NextWait then says what to wait for, from the download while one is active and from the poll
 * otherwise.
 */
#include "petrel/link/qt/board_link_plugin.h"

#include "petrel/link/qt/connection_dialog.h"
#include "petrel/link/qt/download_dialog.h"
#include "petrel/shell/qt/main_frame.h"
#include "petrel/shell/qt/petrel_app.h"
#include "platform/prompter.h"
#include "platform/serial_line.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

namespace petrel {

BoardLinkPlugin::BoardLinkPlugin(CPetrelApp &app, const Clock &clock) : app_(app), clock_(clock), poll_(clock) {}

// The dialog's download refers to port_, so it has to go before the members do. The QPointer is
// null if the dialog has already deleted itself.
BoardLinkPlugin::~BoardLinkPlugin() { delete dialog_.data(); }

CDownloadDlg *BoardLinkPlugin::DownloadDialog() const { return dialog_.data(); }

bool BoardLinkPlugin::DownloadActive() const { return dialog_ && dialog_->IsActive(); }

// Call this only while DownloadActive is true: dialog_ is not checked.
void BoardLinkPlugin::DownloadStep() { dialog_->Step(); }

bool BoardLinkPlugin::Connect(int stopBits)
{
    CConnectionDlg dialog(app_.GetProfile(), app_.MainFrame());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Paths are numbered from 1 and ports from 0: COM1 is Port() 0, path 1 and Open(0).
    platform::setSerialPortPath(dialog.Port() + 1, dialog.Device());
    port_.SetBaudRate(dialog.Rate());
    port_.SetStopBits(stopBits);
    if (!port_.Open(dialog.Port())) {
        platform::showMessageBox("Petrel", "Unable to open specified communications port.", platform::IconKind::Error);
        return false;
    }
    return true;
}

void BoardLinkPlugin::StartDownload()
{
    if (!port_.IsOpen() && !Connect(CSerialPort::kTwoStopBits))
        return;
    // The old download goes first, because its destructor changes DTR and RTS and would otherwise
    // undo the reset the new one begins with.
    delete dialog_.data();
    dialog_ = new CDownloadDlg(port_, app_.Simulator(), clock_, app_.MainFrame());
    dialog_->show();
    if (app_.Simulator().UsesMonitorBreak())
        ResetSimulator();
    app_.Idle().wake();
}

void BoardLinkPlugin::StartMonitor()
{
    if (!Connect(CSerialPort::kOneStopBit))
        return;
    ResetSimulator();
    app_.Idle().wake();
}

void BoardLinkPlugin::ResetMonitor()
{
    port_.AssertReset();
    const Millis start = clock_.Now();
    while (clock_.Now() - start < kResetPulse)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The session is reset while the board is still held, so both begin from reset.
    ResetSession();
    port_.ReleaseReset();
    app_.ShowPCSource();
    app_.RefreshAllViews();
}

void BoardLinkPlugin::ResetSession()
{
    CSimulator &simulator = app_.Simulator();
    if (simulator.IsStarted())
        simulator.Reset();
    else
        simulator.Start();
}

void BoardLinkPlugin::ResetSimulator()
{
    poll_.Clear();
    ResetSession();
    app_.ShowPCSource();
    app_.RefreshAllViews();
}

BoardLink::Wait BoardLinkPlugin::NextWait(bool lineSignalled)
{
    const LinkWait wait = DownloadActive() ? dialog_->Download().Wait() : poll_.Wait();
    Wait next{.handle = wait.line ? port_.WaitHandle() : -1, .after = wait.after};
    // Signalled but empty means a hung line, which would wake the wait again at once. The handle
    // is dropped and the time capped: -1 or 1000 becomes 250, while 100 stays.
    if (lineSignalled && next.handle >= 0 && port_.GetReceivedCount() == 0) {
        next.handle = -1;
        next.after = next.after < 0 ? kHungLineCheck : std::min<long long>(next.after, kHungLineCheck);
    }
    return next;
}

bool BoardLinkPlugin::Poll()
{
    if (poll_.Poll(port_, app_.Simulator())) {
        app_.ShowPCSource();
        app_.RefreshAllViews();
    }
    // A poll answers one record: another complete one is taken at once.
    return port_.FindFrame(':', '\n').has_value();
}

}  // namespace petrel
