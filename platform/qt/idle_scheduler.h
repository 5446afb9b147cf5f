#pragma once
// Idle work in slices: a zero-interval timer that runs only while there is
// idle work. Each slice calls the step again and again until the step says
// nothing is left or the time budget of the slice is spent; other events
// are handled between slices, so the window stays responsive, and with no
// work the timer stops (never a busy loop). A step that opens a modal box
// runs a nested event loop: no slice starts inside it, as a program's idle
// work waits while a box is up.
//
//     IdleScheduler idle([this] { return idleStep(); });  // the program's idle order
//     idle.wake();                                       // whenever a job starts

#include "platform/qt/export.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>

namespace platform {

class PLATFORM_QT_API IdleScheduler : public QObject {
    Q_OBJECT
public:
    // One step of idle work; true while more is left.
    using Step = std::function<bool()>;

    explicit IdleScheduler(Step step, std::chrono::milliseconds budget = std::chrono::milliseconds(5),
                           QObject *parent = nullptr);

    // There may be idle work: slices run until the step says none is left.
    void wake();
    bool active() const { return timer_.isActive() || inSlice_; }
    std::chrono::milliseconds budget() const { return budget_; }
    // The steps run so far: how often the idle work was asked to act.
    std::uint64_t steps() const { return steps_; }

signals:
    // After a slice that left no work.
    void idle();

private:
    void slice();

    Step step_;
    std::chrono::milliseconds budget_;
    QTimer timer_;
    bool woken_ = false;
    bool inSlice_ = false;
    std::uint64_t steps_ = 0;
};

}  // namespace platform
