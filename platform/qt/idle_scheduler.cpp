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
    if (!timer_.isActive())
        timer_.start();
}

void IdleScheduler::slice()
{
    const auto end = std::chrono::steady_clock::now() + budget_;
    woken_ = false;
    bool more = false;
    do {
        more = step_();
    } while (more && std::chrono::steady_clock::now() < end);
    // A job started by the step itself keeps the timer running.
    if (!more && !woken_) {
        timer_.stop();
        emit idle();
    }
}

}  // namespace platform
