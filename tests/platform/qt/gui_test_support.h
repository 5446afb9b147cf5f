#pragma once
// Helpers for offscreen widget tests: one QApplication per test program, and
// a way to act on a modal dialog while the code under test waits in exec().

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace guitest {

inline QApplication &application()
{
    static int argc = 1;
    static char name[] = "gui-test";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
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

}  // namespace guitest
