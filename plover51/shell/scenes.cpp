#include "plover51/shell/scenes.h"

#include "plover51/editor/line_markers.h"
#include "plover51/editor/source_doc.h"
#include "plover51/editor/source_view.h"
#include "plover51/shell/ide_frame.h"
#include "plover51/shell/plover_app.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPixmap>
#include <QThread>

#include <map>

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

const QString SourceScene = QStringLiteral("source-colouring");

// An assembly source of the tree with its keywords coloured, a build error
// marked and the execution point on another line.
void showSource(CPLOVERApp &app)
{
    const QString path =
        qEnvironmentVariable("SUITE_SOURCE_DIR") + QStringLiteral("/tests/interfaces/vireo8031/data/timer.asm");
    auto *document = qobject_cast<ZSourceDoc *>(app.documents().openDocumentFile(path));
    if (document == nullptr)
        return;
    ShowBuildErrorLine(qobject_cast<ZSourceView *>(document->firstView()), 10);
    ShowExecutionLine(path, 13);
}

std::map<QString, std::function<void(CPLOVERApp &)>> &registeredScenes()
{
    static std::map<QString, std::function<void(CPLOVERApp &)>> scenes;
    return scenes;
}

}  // namespace

bool IsKnownScene(const QString &scene)
{
    return scene == QStringLiteral("main-window") || scene == SourceScene || registeredScenes().count(scene) != 0;
}

void RegisterScene(const QString &scene, std::function<void(CPLOVERApp &)> setUp)
{
    registeredScenes()[scene] = std::move(setUp);
}

int RunScene(CPLOVERApp &app, const QString &scene, const QString &file)
{
    if (!IsKnownScene(scene))
        return UnknownSceneExitCode;
    ZIDEFrameWnd *frame = app.mainFrame();
    frame->showMaximized();
    settle(SettleMs);
    if (scene == SourceScene) {
        showSource(app);
        settle(SettleMs / 5);
    } else if (const auto it = registeredScenes().find(scene); it != registeredScenes().end()) {
        it->second(app);
        settle(SettleMs / 5);
    }
    // A scene may leave a dialog or the help window open: the picture is of
    // that window then.
    QWidget *shown = frame;
    for (QWidget *window : QApplication::topLevelWidgets())
        if ((qobject_cast<QDialog *>(window) != nullptr || window->objectName() == QLatin1String("helpWindow")) &&
            window->isVisible())
            shown = window;
    const bool written = shown->grab().save(file, "PNG");
    frame->close();
    app.ExitInstance();
    return written ? 0 : 1;
}

}  // namespace plover51
