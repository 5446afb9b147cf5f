// The stand-alone IDE's place on the desktop: a desktop entry that opens
// 8051 sources (the desktop starts it with --open and the files), the
// source file type and the icon, written into the user's data folder on
// every start when they differ from what is there.
#pragma once

#include <QByteArray>
#include <QString>

namespace petrel {

// The name under which a running instance takes files from the desktop.
inline const QString kInstanceName = QStringLiteral("petrel");

// dataHome: the user's data folder; program: the path the desktop starts.
// False when a file cannot be written.
bool RegisterShellFileTypes(const QString &dataHome, const QString &program);

// The desktop entry's text for the program.
QByteArray DesktopEntryText(const QString &program);

}  // namespace petrel
