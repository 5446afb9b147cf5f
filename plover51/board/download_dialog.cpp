/*
 * Runs one download behind a modal-style dialog and turns the job's posted messages into status
 * bar progress and a result code. The constructor registers a handle with the message router, the
 * first showEvent starts the job, and onMessage passes its notices to onProgress and finish. The
 * dialog ends through finish when the result arrives or through reject on Cancel; ended_ marks
 * that one of them has run, and later messages are ignored. In both cases the thread is joined
 * before done() is called.
 */
#include "plover51/board/download_dialog.h"

#include "interfaces/vantor/vantor.h"
#include "platform/qt/message_router.h"
#include "plover51/shell/message_boxes.h"
#include "plover51/shell/private_messages.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace plover51 {

namespace {

// Limits only the text shown; request_.file keeps the full name for the download.
constexpr int MaxShownName = 256;

}  // namespace

// --- StatusProgress --------------------------------------------------------------

void StatusProgress::Begin(const QString &text, int total)
{
    // A second Begin replaces the widgets of the first instead of adding another pair.
    End();
    if (!statusBar_)
        return;
    label_ = new QLabel(text);
    bar_ = new QProgressBar;
    bar_->setRange(0, total);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    bar_->setMaximumHeight(statusBar_->fontMetrics().height());
    bar_->setFixedWidth(160);
    // The status bar becomes the parent of both widgets and deletes them if it goes first; the
    // QPointer members then turn null.
    statusBar_->addWidget(label_);
    statusBar_->addWidget(bar_);
}

void StatusProgress::Step(int step)
{
    if (bar_)
        bar_->setValue(step);
}

void StatusProgress::End()
{
    // Deleting through a QPointer also clears it, so End can be called repeatedly, as finish,
    // reject and the destructor do.
    delete label_.data();
    delete bar_.data();
}

// --- CDownloadInProgressDlg -----------------------------------------------------

CDownloadInProgressDlg::CDownloadInProgressDlg(const QString &file, QStatusBar *statusBar, DownloadMode mode,
                                               platform::WindowHandle mainWindow, QWidget *parent)
    : QDialog(parent), mainWindow_(mainWindow), progress_(statusBar)
{
    setObjectName(QString::number(DownloadDialogId));
    setWindowTitle(QStringLiteral("Download in Progress"));
    request_.file = file.toStdString();
    request_.mode = mode;

    auto *name = new QLineEdit(file.left(MaxShownName));
    name->setObjectName(QStringLiteral("1000"));
    name->setReadOnly(true);
    name->setMinimumWidth(320);
    name->setCursorPosition(0);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Downloading")));
    layout->addWidget(name);
    layout->addWidget(new QLabel(QStringLiteral("Press \"Cancel\" to terminate downloading !")));
    layout->addWidget(buttons, 0, Qt::AlignHCenter);

    // With another kind of router handle_ stays NoWindow, and showEvent then refuses to start,
    // since no result could reach the dialog.
    if (auto *router = dynamic_cast<platform::QtMessageRouter *>(platform::currentRouter()))
        handle_ = router->registerWindow(this, [this](const platform::Message &m) { return onMessage(m); });
    request_.dialog = handle_;
}

CDownloadInProgressDlg::~CDownloadInProgressDlg()
{
    // The thread is joined before the handle is given up, because it posts to that handle until it
    // ends.
    job_.Cancel();
    if (auto *router = dynamic_cast<platform::QtMessageRouter *>(platform::currentRouter()))
        if (handle_ != platform::NoWindow)
            router->unregisterWindow(handle_);
}

void CDownloadInProgressDlg::SetAsciiPacing(int charDelay, int lineDelay, int lineAck)
{
    request_.charDelay = charDelay;
    request_.lineDelay = lineDelay;
    request_.lineAck = lineAck;
}

void CDownloadInProgressDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog hidden and shown again gets another show event, which must not start a second
    // download.
    if (started_)
        return;
    started_ = true;
    if (handle_ == platform::NoWindow || !job_.Start(request_))
        FormatMessageBox(MB_ICONEXCLAMATION, "Unable to start the download thread !");
}

std::intptr_t CDownloadInProgressDlg::onMessage(const platform::Message &message)
{
    if (ended_)
        return 0;
    if (message.id == WM_DOWNLOAD_PROGRESS)
        onProgress(message.wParam, message.lParam);
    else if (message.id == WM_DOWNLOAD_DONE)
        finish(static_cast<int>(message.wParam));
    return 0;
}

void CDownloadInProgressDlg::postText(unsigned id, const char *format) const
{
    std::string text = format;
    // The name is put in by replacement, not by printf, so a percent sign in it stays as it is.
    // The format must contain %s: without it find gives npos and replace throws.
    text.replace(text.find("%s"), 2, request_.file);
    platform::postMessage(mainWindow_, id, 0, 0, std::make_shared<platform::TextPayload>(text));
}

void CDownloadInProgressDlg::onProgress(std::uintptr_t step, std::intptr_t total)
{
    switch (ClassifyProgress(step, total, stepCount_)) {
    case ProgressKind::Start:
        // The total from the start notice is kept, because a later notice counts as the finish
        // only if its total matches.
        stepCount_ = total;
        progress_.Begin(QStringLiteral("Downloading..."), static_cast<int>(total));
        break;
    case ProgressKind::Failed:
        progress_.End();
        // The dialog stays open here; only WM_DOWNLOAD_DONE or Cancel closes it.
        postText(WM_SHOW_ERROR_TEXT, "%s could not download !");
        break;
    case ProgressKind::Finished:
        progress_.End();
        postText(WM_SHOW_STATUS_TEXT, "%s downloaded successfully !");
        break;
    case ProgressKind::Step: progress_.Step(static_cast<int>(step)); break;
    }
}

void CDownloadInProgressDlg::finish(int code)
{
    ended_ = true;
    progress_.End();
    // The job posts its result just before it ends, so this wait is short and needs no request to
    // terminate.
    job_.Wait();
    // The file becomes the downloaded one only now, on this thread: a
    // download cancelled before its result came never does.
    if (code == DownloadDone)
        platform::sendMessage(mainWindow_, WM_FILE_DOWNLOADED, 0, 0,
                              std::make_shared<platform::TextPayload>(request_.file));
    done(code == DownloadDone ? DownloadDone : DownloadFailed);
}

void CDownloadInProgressDlg::reject()
{
    if (!ended_) {
        ended_ = true;
        VantorTerminateDownload();
        // Cancel returns only after the thread is joined, so nothing more can be posted when the
        // queue is cleared below. In the other order a late result could still slip in. The
        // calling thread blocks until then.
        job_.Cancel();
        // Its last notices, if any, are of a download that no longer counts.
        platform::discardPostedMessages(handle_, WM_DOWNLOAD_PROGRESS);
        platform::discardPostedMessages(handle_, WM_DOWNLOAD_DONE);
    }
    progress_.End();
    done(DownloadFailed);
}

}  // namespace plover51
