#pragma once
// The desktop's knowledge of the IDE: a desktop entry that opens projects
// and offers itself for assembly and C sources (never as their default),
// the description of the suite's own file kinds, and the icon, written
// into the user's data folder.

#include <QString>

namespace plover51 {

// dataHome: the user's data folder; program: the path the desktop starts.
// False when a file cannot be written.
bool InstallShellFileTypes(const QString &dataHome, const QString &program);

// The desktop entry's text for the program.
QString DesktopEntryText(const QString &program);

}  // namespace plover51
