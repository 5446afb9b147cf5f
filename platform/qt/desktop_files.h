#pragma once
// The desktop's knowledge of a program: its desktop entry, the description
// of its file kinds and its icon, in the user's data folder. A file is
// written only when its content differs, so a start that finds them in
// place touches nothing, and the desktop's caches are rebuilt only after a
// change.

#include "platform/qt/export.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace platform {

struct DesktopFile {
    QString path;  // inside the data folder, e.g. "applications/petrel.desktop"
    QByteArray bytes;
};

// dataHome: the user's data folder. False when a file cannot be written
// (or has no content); the files before it stay written.
PLATFORM_QT_API bool installDesktopFiles(const QString &dataHome, const std::vector<DesktopFile> &files);

// A desktop entry from its template: @PROGRAM@ becomes the program's path,
// escaped for the quoted argument the template puts it in.
PLATFORM_QT_API QByteArray desktopEntryText(const QByteArray &entryTemplate, const QString &program);

}  // namespace platform
