#include "plover51/shell/scenes.h"

#include "plover51/shell/ide_frame.h"
#include "plover51/shell/plover_app.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QThread>

namespace plover51 {

namespace {

// Long enough for the start-up timer and the work-folder update to end.
constexpr int SettleMs = 2500;

void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

}  // namespace

bool IsKnownScene(const QString &scene) { return scene == QStringLiteral("main-window"); }

int RunScene(CPLOVERApp &app, const QString &scene, const QString &file)
{
    if (!IsKnownScene(scene))
        return UnknownSceneExitCode;
    ZIDEFrameWnd *frame = app.mainFrame();
    frame->showMaximized();
    settle(SettleMs);
    const bool written = frame->grab().save(file, "PNG");
    frame->close();
    app.ExitInstance();
    return written ? 0 : 1;
}

}  // namespace plover51
