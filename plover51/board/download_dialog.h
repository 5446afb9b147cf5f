#pragma once
// The Download in Progress dialog (130): runs one download on its thread,
// shows the progress in the main frame's status bar, and ends with 1 when
// the board took the file, 2 when it failed or was cancelled. Cancel ends
// the download and waits for the thread.

#include "platform/messages.h"
#include "plover51/board/download_job.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>

namespace plover51 {

inline constexpr int DownloadDialogId = 130;

// The status bar's progress indicator: a text and a bar, there while a
// download runs.
class StatusProgress {
public:
    explicit StatusProgress(QStatusBar *statusBar) : statusBar_(statusBar) {}
    ~StatusProgress() { End(); }
    StatusProgress(const StatusProgress &) = delete;
    StatusProgress &operator=(const StatusProgress &) = delete;
    void Begin(const QString &text, int total);
    void Step(int step);
    void End();
    bool running() const { return bar_ != nullptr; }
    QProgressBar *bar() const { return bar_; }

private:
    QPointer<QStatusBar> statusBar_;
    QPointer<QLabel> label_;
    QPointer<QProgressBar> bar_;
};

class CDownloadInProgressDlg : public QDialog {
    Q_OBJECT
public:
    // mainWindow hears of the result: the red or the plain status text,
    // and the file once it is on the board (1367).
    CDownloadInProgressDlg(const QString &file, QStatusBar *statusBar, DownloadMode mode,
                           platform::WindowHandle mainWindow, QWidget *parent = nullptr);
    ~CDownloadInProgressDlg() override;

    // The text download's pacing, before the dialog runs.
    void SetAsciiPacing(int charDelay, int lineDelay, int lineAck);
    platform::WindowHandle handle() const { return handle_; }
    const StatusProgress &progress() const { return progress_; }

    // Cancel: the download ended, its thread joined.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::intptr_t onMessage(const platform::Message &message);
    void onProgress(std::uintptr_t step, std::intptr_t total);
    void postText(unsigned id, const char *format) const;
    void finish(int code);

    DownloadRequest request_;
    platform::WindowHandle mainWindow_;
    platform::WindowHandle handle_ = platform::NoWindow;
    StatusProgress progress_;
    DownloadJob job_;
    std::intptr_t stepCount_ = 0;
    bool started_ = false;
    bool ended_ = false;
};

}  // namespace plover51
