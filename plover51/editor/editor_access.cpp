/*
 * Reaches the main frame's window handle, the installation folder and the document manager through
 * the application object, and answers NoWindow, an empty string or null while there is no
 * application to ask.
 */
#include "plover51/editor/editor_access.h"

#include "plover51/shell/ide_frame.h"
#include "plover51/shell/plover_app.h"

namespace plover51 {

platform::WindowHandle MainFrameHandle()
{
    CPLOVERApp *app = ThePloverApp();
    return app != nullptr && app->mainFrame() != nullptr ? app->mainFrame()->handle() : platform::NoWindow;
}

std::string InstallDirectory()
{
    CPLOVERApp *app = ThePloverApp();
    return app != nullptr ? app->settings().installDirectory : std::string();
}

platform::DocumentManager *Documents()
{
    CPLOVERApp *app = ThePloverApp();
    return app != nullptr ? &app->documents() : nullptr;
}

}  // namespace plover51
