#pragma once
// Named scenes for scripts/screenshots: the program started as a user
// starts it, set up as the scene says, and its main window written as a
// PNG.

#include <QString>

#include <functional>

namespace plover51 {

class CPLOVERApp;

// Exit code for a scene the program does not know.
inline constexpr int UnknownSceneExitCode = 3;

bool IsKnownScene(const QString &scene);
// A scene of a later part: setUp runs on the started program, before the
// event loop settles and the window is grabbed.
void RegisterScene(const QString &scene, std::function<void(CPLOVERApp &)> setUp);
// After a successful start: sets up the scene, lets the event loop settle,
// grabs the main window (or the dialog the scene left open) into file, and
// shuts the program down. 0 when the picture was written.
int RunScene(CPLOVERApp &app, const QString &scene, const QString &file);

}  // namespace plover51
