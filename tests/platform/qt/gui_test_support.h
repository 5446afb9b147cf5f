#pragma once
// Helpers for offscreen widget tests: one QApplication per test program, and
// a way to act on a modal dialog while the code under test waits in exec().

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace guitest {

// The application ends with the test program's run, not among the exit
// handlers, where Qt's own globals may already be gone.
inline QApplication &application()
{
    struct Ending : ::testing::Environment {
        explicit Ending(QApplication *app) : app_(app) {}
        void TearDown() override { delete app_; }
        QApplication *app_;
    };
    static int argc = 1;
    static char name[] = "gui-test";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        auto *created = new QApplication(argc, argv);
        ::testing::AddGlobalTestEnvironment(new Ending(created));
        return created;
    }();
    return *app;
}

// Runs action on the next modal dialog to come up (one other than the modal
// dialog of the moment), from the event loop of its exec(). Deleting the
// returned watcher calls it off.
inline QPointer<QTimer> onNextModal(std::function<void(QWidget *)> action)
{
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto *timer = new QTimer;
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, [timer, before, action] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == before.data())
            return;
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
    return timer;
}

// Handles events until done() holds or the time is up; gives done().
inline bool processEventsUntil(const std::function<bool()> &done,
                               std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace guitest
