// The main IDE. The desktop starts it with --open and the files to open;
// a file named on a plain command line is not opened.

#include "platform/qt/instance_link.h"
#include "platform/qt/message_router.h"
#include "platform/qt/qt_prompter.h"
#include "plover51/program_parts.h"
#include "plover51/shell/exception_guard.h"
#include "plover51/shell/plover_app.h"
#include "plover51/shell/profile.h"
#include "plover51/shell/scenes.h"

#include <QStringList>

namespace {

// files holds just what follows --open; the other members stay false or empty when their option is
// absent.
struct Arguments {
    bool open = false;
    QStringList files;
    QString scene;
    QString screenshot;
};

// Index 0 is the program and is skipped. An option with a value takes the next argument too, so
// "--open a.asm --scene s b.asm" gives the files a.asm and b.asm and the scene s, while a plain
// name before --open is dropped.
Arguments parse(const QStringList &arguments)
{
    Arguments parsed;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QStringLiteral("--scene") && i + 1 < arguments.size())
            parsed.scene = arguments.at(++i);
        else if (a == QStringLiteral("--screenshot") && i + 1 < arguments.size())
            parsed.screenshot = arguments.at(++i);
        else if (a == QStringLiteral("--open"))
            parsed.open = true;
        else if (parsed.open)
            parsed.files.append(a);
    }
    return parsed;
}

}  // namespace

int main(int argc, char **argv)
{
    plover51::PloverApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QString::fromLatin1(plover51::MakerKey));
    QCoreApplication::setApplicationName(QString::fromLatin1(plover51::ApplicationName));
    const Arguments arguments = parse(QCoreApplication::arguments());
    plover51::RegisterProgramScenes();

    // Asked before any window or simulator exists: when a running instance takes the files, this
    // process ends with nothing to undo.
    if (arguments.open && !arguments.files.isEmpty() &&
        platform::InstanceLink::handOver(plover51::InstanceName, arguments.files))
        return 0;
    if (!arguments.scene.isEmpty() && !plover51::IsKnownScene(arguments.scene))
        return plover51::UnknownSceneExitCode;

    // Locals are destroyed in reverse order, so parts goes before app, and router and prompter
    // outlive both.
    platform::QtMessageRouter router;
    platform::QtPrompter prompter;
    platform::ScopedPrompter prompts(prompter);
    plover51::CPLOVERApp app;
    plover51::ProgramParts parts(app);
    if (!app.InitInstance())
        return 1;
    // Opening needs the document templates that InitInstance creates.
    if (!arguments.files.isEmpty())
        app.OpenShellFiles(arguments.files);
    if (!arguments.scene.isEmpty())
        return plover51::RunScene(app, arguments.scene, arguments.screenshot);
    return app.Run();
}
