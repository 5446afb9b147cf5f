// The menus and the tool bar of the main window, as lists of command ids.
#pragma once

class QMainWindow;
class QToolBar;

namespace platform {
class CommandTable;
}

namespace petrel {

// Fills the window's menu bar and gives its one tool bar.
QToolBar *BuildMenusAndToolBar(QMainWindow &window, platform::CommandTable &commands);

}  // namespace petrel
