#include "petrel/shell/qt/shell_file_types.h"

#include "platform/qt/desktop_files.h"

#include <QFile>

// The data files live in this static library: their resource is registered
// by hand, at global scope as the macro wants.
static void initDesktopData() { Q_INIT_RESOURCE(petrel_desktop); }

namespace petrel {

namespace {

QByteArray resource(const QString &name)
{
    static const bool registered = (initDesktopData(), true);
    (void)registered;
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

QByteArray DesktopEntryText(const QString &program)
{
    return platform::desktopEntryText(resource(QStringLiteral(":/petrel/data/petrel.desktop.in")), program);
}

bool RegisterShellFileTypes(const QString &dataHome, const QString &program)
{
    return platform::installDesktopFiles(
        dataHome,
        {{QStringLiteral("applications/petrel.desktop"), DesktopEntryText(program)},
         {QStringLiteral("mime/packages/petrel.xml"), resource(QStringLiteral(":/petrel/data/petrel-mime.xml"))},
         {QStringLiteral("icons/hicolor/scalable/apps/petrel.svg"),
          resource(QStringLiteral(":/petrel/data/petrel.svg"))}});
}

}  // namespace petrel
