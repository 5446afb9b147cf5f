#include "platform/qt/idle_scheduler.h"

namespace platform {

IdleScheduler::IdleScheduler(Step step, std::chrono::milliseconds budget, QObject *parent)
    : QObject(parent), step_(std::move(step)), budget_(budget)
{
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &IdleScheduler::slice);
}

void IdleScheduler::wake()
{
    woken_ = true;
    // Woken during a slice, the timer starts again once the slice is over.
    if (!inSlice_ && !timer_.isActive())
        timer_.start();
}

void IdleScheduler::slice()
{
    const auto end = std::chrono::steady_clock::now() + budget_;
    woken_ = false;
    // Stopped while the steps run, so that an event loop they open does not
    // start another slice.
    timer_.stop();
    inSlice_ = true;
    bool more = false;
    do {
        ++steps_;
        more = step_();
    } while (more && std::chrono::steady_clock::now() < end);
    inSlice_ = false;
    // A job started by the step itself keeps the work going.
    if (more || woken_)
        timer_.start();
    else
        emit idle();
}

}  // namespace platform
