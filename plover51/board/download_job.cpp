/*
 * Makes the blocking library call on a worker thread and lets the owner stop it or wait for it.
 * run posts the result and then sets finished_ under the mutex, which Cancel and Wait watch before
 * they join. Start, Cancel and Wait use thread_ without a lock, so they belong on one thread.
 */
#include "plover51/board/download_job.h"

#include "interfaces/vantor/vantor.h"
#include "plover51/shell/private_messages.h"

#include <chrono>
#include <system_error>

namespace plover51 {

DownloadJob::~DownloadJob() { Cancel(); }

bool DownloadJob::Start(DownloadRequest request)
{
    // A thread that has ended but is not joined still counts, because assigning over a joinable
    // std::thread would terminate the program. Wait or Cancel must come first.
    if (thread_.joinable())
        return false;
    finished_ = false;
    try {
        thread_ = std::thread(&DownloadJob::run, this, std::move(request));
    } catch (const std::system_error &) {
        return false;
    }
    return true;
}

void DownloadJob::run(DownloadRequest request)
{
    VantorRegisterDownloadNotify(request.dialog, WM_DOWNLOAD_PROGRESS);
    const char *file = request.file.c_str();
    int result = 0;
    switch (request.mode) {
    case DownloadMode::Burn: result = VantorBurnMallowEEPROM(file); break;
    case DownloadMode::Ascii:
        // The line delay goes before the character delay here; both are int, so a swap would
        // compile.
        result = VantorDownloadAscii(file, request.lineDelay, request.charDelay, request.lineAck);
        break;
    case DownloadMode::Hex: result = VantorDownload(file); break;
    }
    // Posted before finished_ is set, so once Cancel or Wait returns, the job posts nothing more.
    platform::postMessage(request.dialog, WM_DOWNLOAD_DONE, result != 0 ? DownloadDone : DownloadFailed);
    std::lock_guard lock(mutex_);
    finished_ = true;
    ended_.notify_all();
}

void DownloadJob::Cancel()
{
    if (!thread_.joinable())
        return;
    std::unique_lock lock(mutex_);
    // The library ends only a download it is running: asked again until
    // the thread is past its call, a request made before the call began
    // is not lost.
    while (!finished_) {
        VantorTerminateDownload();
        // The wait releases the mutex, which run needs to set finished_.
        ended_.wait_for(lock, std::chrono::milliseconds(20));
    }
    lock.unlock();
    thread_.join();
}

void DownloadJob::Wait()
{
    if (!thread_.joinable())
        return;
    {
        std::unique_lock lock(mutex_);
        ended_.wait(lock, [this] { return finished_; });
    }
    thread_.join();
}

ProgressKind ClassifyProgress(std::uintptr_t step, std::intptr_t total, std::intptr_t stepCount)
{
    // With a stepCount of 40, (0, 40) is Start, (0, 0) Failed, (7, 40) Step and (40, 40) Finished.
    // Without a start notice stepCount is 0, and (40, 40) is only a Step.
    if (step == 0)
        return total > 0 ? ProgressKind::Start : ProgressKind::Failed;
    if (static_cast<std::intptr_t>(step) == total && total == stepCount)
        return ProgressKind::Finished;
    return ProgressKind::Step;
}

}  // namespace plover51
