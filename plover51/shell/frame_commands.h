#pragma once
// The command ids of the main IDE's frame, its menu bar, toolbars and the
// frame's context menu. Each command's text, keys and icon come from one
// table; what a command does and when it is enabled is set by the part
// that handles it, and a command nobody handles yet stays disabled.

#include "plover51/shell/command_ids.h"

#include <QList>
#include <QString>

namespace platform {
class CommandTable;
}

class QMainWindow;
class QMenu;
class QMenuBar;

namespace plover51 {

// Control ids of the two toolbar combo boxes.
inline constexpr int FindComboId = 32896;
inline constexpr int ModeComboId = 32962;

// Adds every command of the frame to the table, with its text, keys and
// icon, and no handler.
void AddFrameCommands(platform::CommandTable &table);

struct ToolBarSpec {
    const char *title;
    int id;
    QList<int> buttons;  // 0: a separator
};
// The five toolbars in their order. The Find command and the IDE-mode
// command stand for the two combo boxes.
const QList<ToolBarSpec> &FrameToolBars();

// The frame's menu bar from the table.
void FillFrameMenuBar(QMenuBar &menuBar, platform::CommandTable &table);

// The frame's context menu: a separator (id 0), then the commands with the
// short labels of their resource strings.
struct ContextMenuItem {
    int id;
    const char *label;
};
QList<ContextMenuItem> FrameContextMenu();

}  // namespace plover51
