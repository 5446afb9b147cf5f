/*
 * Fills the main window's menu bar and tool bar from lists of command ids. The command table makes
 * the menus and fills the tool bar, so this code decides just which commands appear and in what
 * order. Ids come from two sets, the shell's and, under the alias source, the editor's. Shortcuts
 * are attached to the window at the end, and the tool bar goes back to the caller.
 */
#include "petrel/shell/qt/menus.h"

#include "petrel/editor/command_ids.h"
#include "petrel/shell/command_ids.h"
#include "platform/qt/command_table.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace petrel {

// Needs a command table that already holds the commands listed here; InitInstance calls
// BuildCommands before it creates the main window. The window owns the tool bar as its parent, so
// the returned pointer must not be deleted by the caller.
QToolBar *BuildMenusAndToolBar(QMainWindow &window, platform::CommandTable &commands)
{
    using namespace command;
    namespace source = cmd;
    // The menu takes the first four ids of each recent list; showing a fifth means adding it to
    // the initializer below.
    const auto &files = RecentFiles;
    const auto &workspaces = RecentWorkspaces;
    QMenuBar *bar = window.menuBar();
    // A 0 in these lists marks a break between groups of commands and is not a command id.
    bar->addMenu(commands.menu("&File",
                               {New,
                                Open,
                                Close,
                                source::Save,
                                SaveAs,
                                SaveAll,
                                0,
                                OpenWorkspace,
                                SaveWorkspace,
                                CloseWorkspace,
                                0,
                                source::Print,
                                source::PrintPreview,
                                0,
                                files[0],
                                files[1],
                                files[2],
                                files[3],
                                0,
                                workspaces[0],
                                workspaces[1],
                                workspaces[2],
                                workspaces[3],
                                0,
                                Exit},
                               &window));
    // FindInFiles here is the shell's id, while EditorPlugin tests cmd::FindInFiles, so a change
    // to either has to keep both in mind.
    bar->addMenu(commands.menu("&Edit",
                               {source::Undo, source::Redo, 0, source::Cut, source::Copy, source::Paste, 0,
                                source::Find, source::Replace, FindInFiles},
                               &window));
    bar->addMenu(commands.menu("&View",
                               {ViewToolBar, ViewStatusBar, 0, ViewOutput, ViewRegisters, ViewPorts, ViewDram, ViewIram,
                                ViewXram, ViewWatch, ViewControlRegisters},
                               &window));
    bar->addMenu(commands.menu("&Project", {Project, CloseProject, 0, source::Assemble, Build, StopBuild}, &window));
    // Kept in a variable because the coverage submenu is added after the listed commands; the
    // closing 0 sets it apart from AddWatch.
    QMenu *simulator = commands.menu("&Simulator",
                                     {StartSimulator, StopSimulator, Restart, 0, Continue, StepInto, StepOver, StepOut,
                                      source::RunToCursor, Break, 0, source::ToggleBreakpoint,
                                      source::RemoveAllBreakpoints, 0, source::AddWatch, 0},
                                     &window);
    // The submenu is given the Simulator menu as its parent, where the others get the window.
    simulator->addMenu(commands.menu("Co&verage", {ToggleCoverage, ClearCoverage, CoverageReport}, simulator));
    bar->addMenu(simulator);
    bar->addMenu(commands.menu("&Monitor", {Download, 0, MonitorStart, MonitorReset, MonitorStop}, &window));
    bar->addMenu(commands.menu("&Tools", {Defaults}, &window));
    bar->addMenu(commands.menu("&Window", {ArrangeWindows, Cascade, TileHorizontally}, &window));
    bar->addMenu(commands.menu("&Help", {HelpTopics, 0, About}, &window));

    auto *toolBar = new QToolBar(QStringLiteral("Standard"), &window);
    // QMainWindow::saveState() identifies tool bars by object name, so the name should stay fixed
    // and unique.
    toolBar->setObjectName(QStringLiteral("ToolBar128"));
    toolBar->setIconSize(QSize(16, 16));
    // These ids also appear in the menus above, so a button and a menu entry name the same
    // command.
    commands.fillToolBar(*toolBar,
                         {New,
                          Open,
                          source::Save,
                          SaveAll,
                          0,
                          source::Cut,
                          source::Copy,
                          source::Paste,
                          0,
                          source::Print,
                          0,
                          source::Assemble,
                          Build,
                          StopBuild,
                          0,
                          StartSimulator,
                          Continue,
                          StepInto,
                          StepOver,
                          StepOut,
                          source::RunToCursor,
                          Break,
                          StopSimulator,
                          0,
                          source::ToggleBreakpoint,
                          0,
                          Download,
                          0,
                          About});
    window.addToolBar(Qt::TopToolBarArea, toolBar);
    commands.addShortcutsTo(window);
    return toolBar;
}

}  // namespace petrel
