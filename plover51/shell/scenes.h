#pragma once
// Named scenes for scripts/screenshots: the program started as a user
// starts it, set up as the scene says, and its main window written as a
// PNG.

#include <QString>

namespace plover51 {

class CPLOVERApp;

// Exit code for a scene the program does not know.
inline constexpr int UnknownSceneExitCode = 3;

bool IsKnownScene(const QString &scene);
// After a successful start: sets up the scene, lets the event loop settle,
// grabs the main window into file, and shuts the program down. 0 when the
// picture was written.
int RunScene(CPLOVERApp &app, const QString &scene, const QString &file);

}  // namespace plover51
