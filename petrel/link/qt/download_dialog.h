// The Download Progress dialog (153): shows the download's progress and
// status while the idle work steps it, and closes itself a second after
// the code is on the board. Closing it (OK, Cancel) ends the download and
// lets the board start from reset.
#pragma once

#include "petrel/link/code_download.h"

#include <QDialog>

class QLabel;

namespace petrel {

class CDownloadDlg : public QDialog {
    Q_OBJECT

public:
    CDownloadDlg(CMonitorPort &port, const CSimulator &simulator, const Clock &clock, QWidget *parent = nullptr);

    // One step; the texts follow.
    void Step();
    bool IsActive() const { return download_.IsActive(); }
    const CodeDownload &Download() const { return download_; }

    void done(int result) override;

private:
    CodeDownload download_;
    QLabel *progress_;
    QLabel *status_;
};

}  // namespace petrel
