// The idle work: each job one step per call, in the program's order, while
// any is active.
#include "petrel/shell/qt/petrel_app.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTimer>

namespace petrel {

namespace {

// AutoScroll() puts nextScrollTick_ this far ahead after each scroll that worked.
constexpr std::chrono::milliseconds kScrollInterval(100);

}  // namespace

bool CPetrelApp::IdleStep()
{
    const IdleResult result = IdleTask(*this);
    // The notifier stays as it is when the port is open but no wait is asked for; with no open
    // port it is dropped, so no stale handle is watched.
    if (result.linkWaiting)
        WaitForLink();
    else if (board_ == nullptr || !board_->IsPortOpen())
        linkLine_.reset();
    // Cleared only now, because WaitForLink() hands the flag to NextWait(); one signal counts for
    // one step.
    lineSignalled_ = false;
    if (result.jobActive)
        return true;
    if (result.autoScrolling) {
        // Nothing moves before the next tick: wait for it instead of
        // spinning.
        const auto wait =
            std::chrono::duration_cast<std::chrono::milliseconds>(nextScrollTick_ - std::chrono::steady_clock::now());
        // The wait is cut to whole milliseconds and is zero or negative once the tick is near or
        // past, hence the floor of 1. With 40.7 ms left the timer is asked for 40 ms.
        QTimer::singleShot(std::max(wait, std::chrono::milliseconds(1)), &idle_, &platform::IdleScheduler::wake);
    }
    return false;
}

void CPetrelApp::WaitForLink()
{
    const BoardLink::Wait wait = board_->NextWait(lineSignalled_);
    // A negative handle means there is nothing to watch, and below a negative delay means no
    // timeout.
    if (wait.handle < 0) {
        linkLine_.reset();
    } else {
        // A notifier is bound to one descriptor, so a changed handle needs a new one; for the same
        // handle the old one is just enabled again.
        if (linkLine_ == nullptr || linkLine_->socket() != wait.handle) {
            linkLine_ = std::make_unique<QSocketNotifier>(wait.handle, QSocketNotifier::Read);
            connect(linkLine_.get(), &QSocketNotifier::activated, this, [this] {
                // Until the step has read what came, the line is not watched.
                linkLine_->setEnabled(false);
                // Kept until the next IdleStep(), where NextWait() learns that the line woke it
                // and not the timer.
                lineSignalled_ = true;
                idle_.wake();
            });
        }
        linkLine_->setEnabled(true);
    }
    if (wait.after >= 0)
        linkTimer_.start(std::chrono::milliseconds(wait.after));
    else
        linkTimer_.stop();
}

bool CPetrelApp::eventFilter(QObject *watched, QEvent *event)
{
    // A mouse selection may start or leave the view: the auto-scroll needs
    // the idle work.
    if (event->type() == QEvent::MouseButtonPress ||
        (event->type() == QEvent::MouseMove && static_cast<QMouseEvent *>(event)->buttons() != Qt::NoButton)) {
        if (ActiveSourceView() != nullptr)
            idle_.wake();
    }
    return QObject::eventFilter(watched, event);
}

bool CPetrelApp::DownloadDialogActive() { return board_ != nullptr && board_->DownloadActive(); }

// Uses board_ unchecked, so DownloadDialogActive() must have returned true first. The find,
// assembler and monitor steps below depend on their own queries in the same way.
void CPetrelApp::DownloadStep() { board_->DownloadStep(); }

bool CPetrelApp::FindInFilesRunning() { return find_ != nullptr && find_->IsRunning(); }

void CPetrelApp::FindInFilesStep() { find_->Step(); }

bool CPetrelApp::AssemblerRunning() { return assembler_ != nullptr && assembler_->IsRunning(); }

void CPetrelApp::AssemblerStep() { assembler_->Step(); }

bool CPetrelApp::SimulatorRunning() { return simulator_.IsRunning(); }

void CPetrelApp::SimulatorSlice()
{
    simulator_.RunSlice();
    ShowSimulatorMessages();
}

bool CPetrelApp::MonitorPortOpen() { return board_ != nullptr && board_->IsPortOpen(); }

bool CPetrelApp::MonitorPoll() { return board_->Poll(); }

// Before the tick the editor is called with true and the tick stays; from the tick on it is called
// with false, and a success sets the next one. After a scroll at 0 ms, a call at 40 ms changes no
// tick and one at 120 ms moves it to 220 ms.
bool CPetrelApp::AutoScroll()
{
    QWidget *view = ActiveSourceView();
    if (view == nullptr)
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextScrollTick_)
        return sourceEditor_->AutoScroll(view, true);
    if (!sourceEditor_->AutoScroll(view, false))
        return false;
    nextScrollTick_ = now + kScrollInterval;
    return true;
}

int CPetrelApp::OutputLineCount() { return output_.GetCount(); }

}  // namespace petrel
