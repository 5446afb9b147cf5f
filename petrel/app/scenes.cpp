#include "petrel/app/scenes.h"

#include "petrel/shell/qt/petrel_app.h"
#include "petrel/shell/qt/profile.h"
#include "petrel/shell/workspace_file.h"

#include <QDir>
#include <QFile>

namespace petrel {

namespace {

const QString kMainWindow = QStringLiteral("main-window");

// A workspace of the kind a user keeps: output, registers, ports and a
// watch window, beside a project.
void writeWorkspace(const QString &folder)
{
    const std::vector<WindowEntry> windows = {
        {"Output", "Output1", "", {0, 470, 860, 640}},
        {"Register", "Register1", "", {860, 0, 1256, 300}},
        {"Port", "Port1", "", {0, 0, 420, 220}},
        {"Watch", "Watch1", "", {860, 300, 1256, 640}},
    };
    QDir().mkpath(folder);
    QFile file(folder + "/blink.wsp");
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray::fromStdString(FormatWorkspace((folder + "/blink.p51").toStdString(), 1, windows)));
}

}  // namespace

bool PrepareScene(const QString &name)
{
    if (name != kMainWindow)
        return false;
    const QString folder = QDir::homePath() + "/petrel-work";
    writeWorkspace(folder);
    Profile profile;
    profile.WriteString("Settings", "LastWorkspace", folder + "/blink.wsp");
    profile.WriteString("WindowPlacement", "MainFrame", "0, 0, 1, -1, -1, -1, -1, 0, 0, 1280, 760");
    profile.Sync();
    return true;
}

void StageScene(const QString &, CPetrelApp &) {}

}  // namespace petrel
