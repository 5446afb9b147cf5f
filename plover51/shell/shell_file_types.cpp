/*
 * Fills in the desktop entry template for a program path and installs it with the MIME description
 * and the icon, all read from the built-in resources.
 */
#include "plover51/shell/shell_file_types.h"

#include "platform/qt/desktop_files.h"
#include "plover51/shell/frame_icons.h"

#include <QFile>

namespace plover51 {

namespace {

// A resource that cannot be opened gives empty bytes and no error, so callers cannot tell it from
// an empty one.
QByteArray resource(const QString &name)
{
    (void)ApplicationIcon();  // registers the resources
    QFile file(QStringLiteral(":/plover51/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

QString DesktopEntryText(const QString &program)
{
    return QString::fromUtf8(platform::desktopEntryText(resource(QStringLiteral("plover51.desktop.in")), program));
}

bool InstallShellFileTypes(const QString &dataHome, const QString &program)
{
    // The names are relative to dataHome, so the entry lands in
    // dataHome/applications/plover51.desktop.
    return platform::installDesktopFiles(
        dataHome,
        {{QStringLiteral("applications/plover51.desktop"), DesktopEntryText(program).toUtf8()},
         {QStringLiteral("mime/packages/plover51.xml"), resource(QStringLiteral("plover51-mime.xml"))},
         {QStringLiteral("icons/hicolor/scalable/apps/plover51.svg"), resource(QStringLiteral("plover51.svg"))}});
}

}  // namespace plover51
