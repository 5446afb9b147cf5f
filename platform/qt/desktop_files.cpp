/*
 * Writes a program's desktop files below a data folder and refreshes the caches that depend on
 * them. Each file is compared with what is on disk, written if it differs, and its top folder
 * noted; the tools run at the end, once per changed folder. A missing or failing tool does not
 * affect the result, which reports only the writing.
 */
#include "platform/qt/desktop_files.h"

#include "platform/files.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <set>
#include <string_view>

namespace platform {

namespace {

// Milliseconds a cache tool may take before it is killed.
constexpr int UpdateMs = 10000;

bool sameContent(const QString &path, const QByteArray &bytes)
{
    // A larger file is refused by the bound, and so differs.
    const FileRead read = readWholeFile(path.toStdString(), static_cast<std::size_t>(bytes.size()));
    return read.ok() && read.bytes == std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // Empty content is refused before any folder is made. mkpath also succeeds when the folder
    // already exists.
    if (bytes.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return saveFile(path.toStdString(), text, SaveSync::No) == FileError::None;
}

void runTool(const QString &name, const QStringList &arguments)
{
    const QString tool = QStandardPaths::findExecutable(name);
    if (tool.isEmpty())
        return;
    QProcess process;
    process.start(tool, arguments);
    // Also false when the tool could not be started. After a kill, the second wait lets the
    // process end before the QProcess object goes away.
    if (!process.waitForFinished(UpdateMs)) {
        process.kill();
        process.waitForFinished();
    }
}

// Inside a quoted argument of a desktop entry these four are escaped.
QString quotedArgument(QString text)
{
    // The backslash must come first: a$b becomes a\$b, but with the backslash handled last, the
    // one just added would be doubled.
    for (const char *c : {"\\", "\"", "`", "$"})
        text.replace(QString::fromLatin1(c), QStringLiteral("\\") + QString::fromLatin1(c));
    return text;
}

}  // namespace

QByteArray desktopEntryText(const QByteArray &entryTemplate, const QString &program)
{
    QString text = QString::fromUtf8(entryTemplate);
    text.replace(QStringLiteral("@PROGRAM@"), quotedArgument(program));
    return text.toUtf8();
}

bool installDesktopFiles(const QString &dataHome, const std::vector<DesktopFile> &files)
{
    std::set<QString> changedFolders;
    bool written = true;
    for (const DesktopFile &file : files) {
        const QString path = dataHome + QLatin1Char('/') + file.path;
        // Empty content skips the comparison and goes on to writeFile, which refuses it and so
        // ends the loop.
        if (!file.bytes.isEmpty() && sameContent(path, file.bytes))
            continue;
        if (!writeFile(path, file.bytes)) {
            written = false;
            // Leaves the loop but not the function, so the caches still take in the files written
            // before the failure.
            break;
        }
        // Keeps the first path part: "applications/petrel.desktop" gives "applications".
        changedFolders.insert(file.path.section(QLatin1Char('/'), 0, 0));
    }
    // The desktop reads the file kinds and the entries from the caches
    // these tools build.
    if (changedFolders.count(QStringLiteral("mime")) != 0)
        runTool(QStringLiteral("update-mime-database"), {dataHome + QStringLiteral("/mime")});
    if (changedFolders.count(QStringLiteral("applications")) != 0)
        runTool(QStringLiteral("update-desktop-database"), {dataHome + QStringLiteral("/applications")});
    return written;
}

}  // namespace platform
