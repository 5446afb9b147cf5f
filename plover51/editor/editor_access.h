#pragma once
// What the editor needs of the application: the main frame's window for
// its messages, the installation folder its keyword files lie in, and the
// document manager that opens files.

#include "platform/messages.h"

#include <string>

namespace platform {
class DocumentManager;
}

namespace plover51 {

platform::WindowHandle MainFrameHandle();
std::string InstallDirectory();
// Null without an application.
platform::DocumentManager *Documents();

}  // namespace plover51
