#include "plover51/shell/shell_file_types.h"

#include "platform/files.h"
#include "plover51/shell/frame_icons.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace plover51 {

namespace {

constexpr int UpdateMs = 10000;

QByteArray resource(const QString &name)
{
    (void)ApplicationIcon();  // registers the resources
    QFile file(QStringLiteral(":/plover51/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    if (bytes.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return platform::saveFile(path.toStdString(), text, platform::SaveSync::No) == platform::FileError::None;
}

void runTool(const QString &name, const QStringList &arguments)
{
    const QString tool = QStandardPaths::findExecutable(name);
    if (tool.isEmpty())
        return;
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(UpdateMs)) {
        process.kill();
        process.waitForFinished();
    }
}

// Inside a quoted argument of a desktop entry these four are escaped.
QString quotedArgument(QString text)
{
    for (const char *c : {"\\", "\"", "`", "$"})
        text.replace(QString::fromLatin1(c), QStringLiteral("\\") + QString::fromLatin1(c));
    return text;
}

}  // namespace

QString DesktopEntryText(const QString &program)
{
    QString text = QString::fromUtf8(resource(QStringLiteral("plover51.desktop.in")));
    text.replace(QStringLiteral("@PROGRAM@"), quotedArgument(program));
    return text;
}

bool InstallShellFileTypes(const QString &dataHome, const QString &program)
{
    const bool written =
        writeFile(dataHome + QStringLiteral("/applications/plover51.desktop"), DesktopEntryText(program).toUtf8()) &&
        writeFile(dataHome + QStringLiteral("/mime/packages/plover51.xml"),
                  resource(QStringLiteral("plover51-mime.xml"))) &&
        writeFile(dataHome + QStringLiteral("/icons/hicolor/scalable/apps/plover51.svg"),
                  resource(QStringLiteral("plover51.svg")));
    if (!written)
        return false;
    // The desktop reads the file kinds from the caches these tools build.
    runTool(QStringLiteral("update-mime-database"), {dataHome + QStringLiteral("/mime")});
    runTool(QStringLiteral("update-desktop-database"), {dataHome + QStringLiteral("/applications")});
    return true;
}

}  // namespace plover51
