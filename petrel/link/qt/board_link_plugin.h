// The board link in the program: the one monitor port, the download dialog
// and the monitor poll behind the Download and Monitor commands.
//
//     BoardLinkPlugin board(app);
//     app.SetBoardLink(&board);
//
// Port n's device is the one the Connection dialog keeps for it (profile
// ReaderPort/Device<n>), so a pseudo-terminal serves as well as a real line.
#pragma once

#include "petrel/link/clock.h"
#include "petrel/link/monitor_poll.h"
#include "petrel/link/serial_port.h"
#include "petrel/shell/jobs.h"

#include <QPointer>

#include <memory>

namespace petrel {

class CDownloadDlg;
class CPetrelApp;

class BoardLinkPlugin : public BoardLink {
public:
    static constexpr Millis kResetPulse = 250;
    // A line that polls readable but gives no bytes has hung up: it is
    // looked at this often instead of being waited on.
    static constexpr Millis kHungLineCheck = 250;

    explicit BoardLinkPlugin(CPetrelApp &app, const Clock &clock = SteadyClock());
    ~BoardLinkPlugin() override;

    bool DownloadActive() const override;
    void DownloadStep() override;
    void StartDownload() override;
    bool IsPortOpen() const override { return port_.IsOpen(); }
    bool Poll() override;
    Wait NextWait(bool lineSignalled) override;
    void StartMonitor() override;
    void ResetMonitor() override;
    void StopMonitor() override { port_.Close(); }

    // The poll state cleared, the session reset (or started), the program
    // counter's source shown and every view refreshed.
    void ResetSimulator();

    CMonitorPort &Port() { return port_; }
    CDownloadDlg *DownloadDialog() const;

private:
    // The Connection dialog, then the port opened at its rate with the stop
    // bits; false on Cancel or when the port cannot be opened (the user was
    // told).
    bool Connect(int stopBits);
    void ResetSession();

    CPetrelApp &app_;
    const Clock &clock_;
    CMonitorPort port_;
    MonitorPoll poll_;
    QPointer<CDownloadDlg> dialog_;
};

}  // namespace petrel
