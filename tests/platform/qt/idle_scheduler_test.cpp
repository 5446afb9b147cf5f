/*
 * Runs an IdleScheduler on the real event loop and checks when its step is called and when it goes
 * quiet. The step is a lambda that returns true while work is left, and wake() sets it going. Each
 * test then handles events until active() turns false and looks at counters that the lambdas
 * change by reference. The counters are declared before the scheduler, so they outlive it.
 */
#include "platform/qt/gui_test_support.h"
#include "platform/qt/idle_scheduler.h"

#include <QTimer>
#include <gtest/gtest.h>

#include <thread>

using namespace platform;

TEST(IdleScheduler, RunsUntilTheWorkIsDoneThenStops)
{
    guitest::application();
    int left = 1000;
    int idles = 0;
    // The 1000th call brings left from 1 to 0 and returns false. One call too many would leave -1,
    // so the check for 0 proves an exact count.
    IdleScheduler scheduler([&] { return --left > 0; });
    QObject::connect(&scheduler, &IdleScheduler::idle, [&] { ++idles; });
    EXPECT_FALSE(scheduler.active());
    scheduler.wake();
    EXPECT_TRUE(scheduler.active());
    ASSERT_TRUE(guitest::processEventsUntil([&] { return !scheduler.active(); }));
    EXPECT_EQ(left, 0);
    EXPECT_EQ(idles, 1);
    // Stopped: further events call no step.
    QCoreApplication::processEvents();
    EXPECT_EQ(left, 0);
}

TEST(IdleScheduler, OtherEventsAreHandledBetweenSlices)
{
    guitest::application();
    using namespace std::chrono_literals;
    int steps = 0;
    // -1 means not fired yet, which keeps it apart from a timer that fired before the first step
    // and saw 0.
    int stepsWhenTimerFired = -1;
    // Each step takes 1 ms: a slice of 3 ms holds a few steps, never all.
    IdleScheduler scheduler(
        [&] {
            std::this_thread::sleep_for(1ms);
            return ++steps < 100;
        },
        3ms);
    QTimer::singleShot(0, [&] { stepsWhenTimerFired = steps; });
    scheduler.wake();
    ASSERT_TRUE(guitest::processEventsUntil([&] { return !scheduler.active(); }));
    EXPECT_EQ(steps, 100);
    EXPECT_GE(stepsWhenTimerFired, 0);
    EXPECT_LT(stepsWhenTimerFired, 100);
}

TEST(IdleScheduler, AJobStartedByTheLastStepKeepsItRunning)
{
    guitest::application();
    int phase = 0;
    IdleScheduler *self = nullptr;
    IdleScheduler scheduler([&] {
        ++phase;
        if (phase == 1)
            self->wake();  // a step that finishes one job and starts another
        return false;
    });
    // Set before wake(), so no step finds the pointer null.
    self = &scheduler;
    scheduler.wake();
    ASSERT_TRUE(guitest::processEventsUntil([&] { return !scheduler.active(); }));
    // Step 1 wakes the scheduler and returns false, and the wake wins. Step 2 returns false
    // without a wake, which ends the run.
    EXPECT_EQ(phase, 2);
}

TEST(IdleScheduler, AStepThatRunsAnEventLoopIsNotEnteredAgain)
{
    guitest::application();
    using namespace std::chrono_literals;
    int steps = 0;
    int depth = 0;
    int deepest = 0;
    IdleScheduler *self = nullptr;
    IdleScheduler scheduler([&] {
        ++depth;
        deepest = std::max(deepest, depth);
        if (++steps == 1) {
            // A modal box: events are handled, and a job is started, while
            // the step waits.
            self->wake();
            const auto end = std::chrono::steady_clock::now() + 30ms;
            while (std::chrono::steady_clock::now() < end)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        --depth;
        return steps < 3;
    });
    self = &scheduler;
    scheduler.wake();
    ASSERT_TRUE(guitest::processEventsUntil([&] { return !scheduler.active(); }));
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(steps, 3);
}
