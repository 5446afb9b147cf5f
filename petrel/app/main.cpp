// Petrel, the stand-alone 8051 IDE. A file named on the command line opens
// in a new instance; the desktop starts it with --open and the files, which
// go to the running instance when there is one.
#include "petrel/app/scenes.h"
#include "petrel/asm/assembler_operands.h"
#include "petrel/find/qt/find_plugin.h"
#include "petrel/link/qt/board_link_plugin.h"
#include "petrel/shell/qt/assembler_plugin.h"
#include "petrel/shell/qt/editor_plugin.h"
#include "petrel/shell/qt/main_frame.h"
#include "petrel/shell/qt/petrel_app.h"
#include "petrel/shell/qt/shell_file_types.h"
#include "petrel/views/qt/simulator_views.h"
#include "platform/qt/instance_link.h"
#include "platform/qt/qt_prompter.h"

#include <QApplication>
#include <QDialog>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

// Exit code for a scene name that PrepareScene refuses, distinct from the 1 of a failed start or
// picture.
constexpr int kUnknownScene = 3;

struct Options {
    QString scene;
    QString screenshot;
    QStringList files;
    bool open = false;  // from the desktop
};

Options parse(const QStringList &arguments)
{
    Options options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // The following word is taken as the value whatever it looks like. With no word after it,
        // the switch itself lands in the file list.
        if (arguments[i] == QLatin1String("--scene") && i + 1 < arguments.size())
            options.scene = arguments[++i];
        else if (arguments[i] == QLatin1String("--screenshot") && i + 1 < arguments.size())
            options.screenshot = arguments[++i];
        else if (arguments[i] == QLatin1String("--open"))
            options.open = true;
        else
            options.files.append(arguments[i]);
    }
    return options;
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Petrel"));
    QApplication::setOrganizationName(QStringLiteral("Tamsel"));
    // Declared before usePrompter, so it is destroyed after it.
    platform::QtPrompter prompter;
    platform::ScopedPrompter usePrompter(prompter);

    const Options options = parse(QApplication::arguments().mid(1));
    // Once a running instance has taken the files, this process ends without building the
    // application. Otherwise it goes on and opens them itself.
    if (options.open && !options.files.isEmpty() &&
        platform::InstanceLink::handOver(petrel::kInstanceName, options.files))
        return 0;
    // Has to come before CPetrelApp starts, because it writes the workspace and the profile
    // entries that the scene starts from.
    if (!options.scene.isEmpty() && !petrel::PrepareScene(options.scene)) {
        std::fprintf(stderr, "petrel: unknown scene %s\n", qPrintable(options.scene));
        return kUnknownScene;
    }

    // Declared ahead of the plugins that refer to it, so it outlives them. operands comes after
    // both the assembler and app for the same reason: it uses the two of them.
    petrel::CPetrelApp app;
    app.SetSourceEditor(std::make_unique<petrel::EditorPlugin>(app));
    petrel::AssemblerPlugin assembler(app);
    app.SetAssembler(&assembler);
    petrel::AssemblerOperands operands(assembler.Assembler(), app.Simulator());
    petrel::InstallSimulatorViews(app);
    petrel::FindPlugin find(app);
    app.SetFindInFiles(&find);
    app.SetSearchDialogs(&find);
    petrel::BoardLinkPlugin board(app);
    app.SetBoardLink(&board);
    // Files from the desktop are held back here and opened below: with --open a.a51, InitInstance
    // gets an empty list and OpenShellFiles gets a.a51.
    if (!app.InitInstance(options.open ? QStringList() : options.files))
        return 1;
    if (options.open)
        app.OpenShellFiles(options.files);

    if (!options.scene.isEmpty()) {
        petrel::StageScene(options.scene, app);
        // Let the windows settle, then grab the main window, or the dialog a
        // scene left open, with its open list when it has one.
        QTimer::singleShot(600, [&app, file = options.screenshot] {
            QPixmap picture = app.MainFrame()->grab();
            QRect area;
            // Unites the frames of visible dialogs and popups. A dialog 300 by 200 at (100, 100)
            // with a list 100 by 150 at (150, 280) gives 300 by 330 at (100, 100). That area is
            // taken from the screen, so the picture shows both; with none open, the main window's
            // own picture stays.
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (!window->isVisible())
                    continue;
                if (qobject_cast<QDialog *>(window) != nullptr || window->windowType() == Qt::Popup)
                    area |= window->frameGeometry();
            }
            if (!area.isEmpty())
                picture = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(),
                                                                        area.height());
            // Ends the event loop below, and the exit code tells the caller whether the PNG was
            // saved.
            QCoreApplication::exit(picture.save(file, "PNG") ? 0 : 1);
        });
    }
    return qt.exec();
}
