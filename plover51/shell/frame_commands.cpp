/*
 * Holds the frame's commands, menus and toolbars as static tables and turns them into Qt objects.
 * AddFrameCommands registers the text, keys and icon of each command under its id; the menu and
 * toolbar lists then refer to commands by id alone. FillFrameMenuBar hands those ids to the same
 * CommandTable, so the commands belong in the table before the menus are filled. In these lists
 * the id 0 is a separator, and in the menu bar's top-level items -1 opens a submenu, so neither
 * number can serve as a command id.
 */
#include "plover51/shell/frame_commands.h"

#include "platform/qt/command_table.h"
#include "plover51/shell/frame_icons.h"

#include <QMenu>
#include <QMenuBar>

namespace plover51 {

namespace {

// One command as the table below lists it. A label carries Qt's menu marks: '&' before the
// mnemonic letter and a tab before the key hint. The hint is only text: HelpTopics shows F1, yet
// F1 is bound to KeywordHelp, and SaveModules shows Ctrl+S, which belongs to FileSave. Before
// binding a key here, look for it in the other rows, since Qt treats a key shared by two active
// actions in one context as ambiguous.
struct CommandText {
    int id;
    const char *label;
    // Empty when the command has no key of its own, even if its label shows one.
    const char *keys;  // shortcuts separated by ", "
    // Null when the command has no icon.
    const char *icon;  // file name under the icon folder, without ".svg"
};

using namespace cmd;

// Labels as the menus show them; keys as the frame's accelerators bind
// them (a key hint in a label can differ from the key that works).
constexpr CommandText Commands[] = {
    {CloseAllProjects, "Close All Projects", "", nullptr},
    {FileNew, "&New File...\tCtrl+N", "Ctrl+N", "file-new"},
    {FileOpen, "&Open File...\tCtrl+O", "Ctrl+O", "file-open"},
    {FileClose, "&Close File", "", nullptr},
    {FileSave, "&Save File\tCtrl+S", "Ctrl+S", "file-save"},
    {FileSaveAs, "Save File &As...", "", nullptr},
    {FilePrintSetup, "P&rint Setup...", "", nullptr},
    {FilePrint, "&Print...\tCtrl+P", "Ctrl+P", "print"},
    {FilePrintPreview, "Print Pre&view", "", nullptr},
    {EditCopy, "&Copy\tCtrl+C", "Ctrl+C, Ctrl+Ins", "edit-copy"},
    {EditCut, "Cu&t\tCtrl+X", "Ctrl+X, Shift+Del", "edit-cut"},
    {EditFind, "&Find...\tCtrl+F", "Ctrl+F", "find"},
    {EditPaste, "&Paste\tCtrl+V", "Ctrl+V, Shift+Ins", "edit-paste"},
    {EditReplace, "Replace...\tCtrl+H", "", nullptr},
    {EditUndo, "&Undo\tCtrl+Z", "Ctrl+Z, Alt+Backspace", nullptr},
    {EditRedo, "&Redo\tCtrl+Y", "", nullptr},
    {WindowNew, "&New Window", "", nullptr},
    {WindowArrange, "&Arrange Icons", "", nullptr},
    {WindowCascade, "&Cascade", "", nullptr},
    {WindowTileHorizontally, "Tile &Horizontally", "", nullptr},
    {WindowTileVertically, "Tile &Vertically", "", nullptr},
    {AppAbout, "&About Plover51...", "", nullptr},
    {AppExit, "E&xit", "", nullptr},
    {NextPane, "Next Pane", "F6", nullptr},
    {PreviousPane, "Previous Pane", "Shift+F6", nullptr},
    {ViewToolbar, "&Toolbar", "", nullptr},
    {ViewStatusBar, "&Status Bar", "", nullptr},
    {ReadOnly, "Read-Only", "", nullptr},
    {KeywordHelp, "Keyword Help", "F1", nullptr},
    {EditFindNext, "Find Next\tF3", "F3", nullptr},
    {BookmarkToggle, "Toggle Bookmark", "", "bookmark-toggle"},
    {BookmarkNext, "Next Bookmark", "", "bookmark-next"},
    {BookmarkPrevious, "Previous Bookmark", "", "bookmark-previous"},
    {BookmarkClearAll, "Clear All Bookmarks", "", "bookmark-clear"},
    {EditSelectAll, "Select A&ll\tCtrl+A", "", nullptr},
    {WorkspaceOpen, "Open Workspace", "", nullptr},
    {WorkspaceSave, "Save Workspace", "", nullptr},
    {WorkspaceClose, "Close Workspace", "", nullptr},
    {RecentWorkspaces, "Workspaces", "", nullptr},
    {CustomizeToolbars, "&Customize Toolbars...", "", nullptr},
    {OutputWindow, "&Output Window", "", "output-window"},
    {ProjectWindow, "&Project Window", "", "project-window"},
    {FindInFiles, "&Find in Files...", "", "find-in-files"},
    {TtyWindow, "&TTY Window", "", "tty-window"},
    {ToolchainOptions, "&Toolchain / Target Options...", "", nullptr},
    {WorkbookMode, "&Workbook Mode", "", nullptr},
    {WorkbookIcons, "Workbook &Icons", "", nullptr},
    {SfrWindow, "&SFR Window", "", "sfr-window"},
    {OpenProject, "&Open Project", "", "project-open"},
    {NewProject, "&New Project", "", "project-new"},
    {CloseProject, "Close &Project", "", nullptr},
    {SaveProjectAs, "Save Project &As", "", nullptr},
    {SaveProjectCopyAs, "Save Project &Copy As", "", nullptr},
    {StepInto, "&Step Into\tF8", "F8", "step-into"},
    {RunToBreakpoint, "&Run to Breakpoint\tCtrl+F8", "Ctrl+F8", "run-to-breakpoint"},
    {MemoryWindow, "&Memory Window", "", "memory-window"},
    {ToggleBreakpoint, "Toggle Break&point\tF5", "F5", "breakpoint-toggle"},
    {DownloadHex, "&Download Hex...", "", nullptr},
    {ToggleIdeMode, "&Toggle BUILD / DEBUG Mode\tF2", "F2", "mode-toggle"},
    {EditBreakpoints, "Edit Brea&kpoints...", "", nullptr},
    {CutModules, "C&ut Module(s)", "", nullptr},
    {CopyModules, "C&opy Module(s)", "", nullptr},
    {PasteModules, "&Paste Module(s)", "", nullptr},
    {SetProjectActive, "Set Project Acti&ve\tCtrl+F10", "Ctrl+F10", nullptr},
    {ProjectCompileOptions, "&Compile options...", "", nullptr},
    {ProjectAssemblyOptions, "&Assembly options...", "", nullptr},
    {SingleFileCompileOptions, "&Compile options...", "", nullptr},
    {SingleFileAssemblyOptions, "&Assembly options...", "", nullptr},
    {TtyOptions, "TT&Y Options...", "", nullptr},
    {Clean, "&Clean", "", nullptr},
    {DeleteModules, "&Delete Module(s)", "", nullptr},
    {BreakExecution, "&Break Execution\tShift+Ctrl+F2", "Ctrl+Shift+F2", "break"},
    {Build, "&Build\tF9", "F9", "build"},
    {SaveModules, "&Save Module(s)\tCtrl+S", "", nullptr},
    {SaveAllModules, "Save &All Modules\tShift+Ctrl+S", "Ctrl+Shift+S", "save-all-modules"},
    {StopDebugging, "Stop &Debugging\tCtrl+F2", "Ctrl+F2", "stop-debugging"},
    {BuildAndDownload, "B&uild and Download\tCtrl+F9", "Ctrl+F9", nullptr},
    {ClearBreakpoints, "&Clear Breakpoints\tCtrl+F5", "Ctrl+F5", nullptr},
    {ModuleProperties, "Module &Properties\tAlt+Enter", "", nullptr},
    {ImportModules, "&Import Module(s)", "", nullptr},
    {OpenModules, "&Open Module(s)", "", nullptr},
    {CodeWizard, "&Code Wizard\tAlt+F10", "", nullptr},
    {CloseModules, "&Close Module(s)", "", nullptr},
    {SaveAll, "Save A&ll", "", "file-save-all"},
    {IdeModeCombo, "IDE Mode", "", nullptr},
    {RebuildAll, "Rebuild &All\tShift+Ctrl+F9", "Ctrl+Shift+F9", "rebuild-all"},
    {EditorOptions, "&Editor Options...", "", nullptr},
    {DefaultSettings, "&Default Settings", "", nullptr},
    {CloseAllWindows, "Close &All", "", nullptr},
    {BurnEeprom, "&Burn Mallow EEPROM", "", nullptr},
    {HelpTopics, "&Help Topics\tF1", "", "help"},
    {JumpToLine, "&Jump\tCtrl+G", "Ctrl+G", nullptr},
    {StepOver, "&Step &Over\tAlt+F8", "Alt+F8", "step-over"},
    {StepOut, "Step O&ut\tShift+F8", "Shift+F8", "step-out"},
    {ShowNextStatement, "S&how Next Statement", "", "show-next-statement"},
    {RunToCursor, "Ru&n to Cursor", "", "run-to-cursor"},
    {RunSkipBreakpoints, "Run S&kip Breakpoints", "", "run-skip-breakpoints"},
    {Restart, "&Restart", "", "restart"},
    {MakeLibrary, "&Make Library", "", nullptr},
    {Mcs51Overview, "MCS-51 Overview", "", "mcs51"},
    {CreateModule, "C&reate Module", "", nullptr},
    {WorkDirectory, "Work Directory", "", nullptr},
    {RunPreprocessor, "&Run preprocessor", "", nullptr},
    {SkipExternalCode, "Skip over external code", "", nullptr},
    {LaunchQuenta, "&Launch Quenta", "", nullptr},
    {DownloadAsciiFile, "&Download ASCII File", "", nullptr},
};

// One entry of a menu. A command or separator uses the id alone; title and items matter only when
// the id is -1. The items are plain ids, so submenus go one level deep: a 0 among them is still a
// separator, but a -1 would not open a further submenu.
struct MenuItem {
    int id;  // 0: a separator; -1: a submenu
    const char *title = nullptr;
    QList<int> items = {};
};

// A top-level menu; its title also gives the QMenu its object name.
struct MenuSpec {
    const char *title;
    QList<MenuItem> items;
};

// Wraps bare ids for a menu without submenus. It sets no title or items, so a -1 has no use here;
// a menu with a submenu spells out its entries, as Project and Options do.
QList<MenuItem> plain(const QList<int> &ids)
{
    QList<MenuItem> items;
    for (int id : ids)
        items.append(MenuItem{id});
    return items;
}

// The menu bar's layout, built on the first call and shared by reference afterwards. The order of
// the lists is the order on screen. An id placed here also needs a row in Commands, or an entry of
// its own as FileMru has, because the layout carries no text for commands.
const QList<MenuSpec> &menuBar()
{
    static const QList<MenuSpec> menus = {
        {"&Project",
         {{NewProject},
          {OpenProject},
          {-1, "&Save Project", {SaveProjectAs, SaveProjectCopyAs}},
          {SetProjectActive},
          {-1, "Project &Build Options", {ProjectCompileOptions, ProjectAssemblyOptions}},
          {CloseProject},
          {CloseAllProjects},
          {0},
          {WorkspaceOpen},
          {WorkspaceSave},
          {WorkspaceClose},
          {0},
          {-1, "Recent Wo&rkspaces", {RecentWorkspaces}},
          {0},
          {AppExit}}},
        {"&File",
         plain({FileNew, FileOpen, FileSave, FileSaveAs, SaveAll, FileClose, 0, FilePrint, FilePrintPreview,
                FilePrintSetup, 0, FileMru})},
        {"&Module",
         plain({ModuleProperties, 0, ImportModules, CreateModule, OpenModules, CodeWizard, 0, SaveModules,
                SaveAllModules, 0, CloseModules, DeleteModules, 0, CutModules, CopyModules, PasteModules})},
        {"&Compile",
         plain({Build, BuildAndDownload, MakeLibrary, 0, RebuildAll, Clean, 0, ToggleIdeMode, 0, DownloadHex})},
        {"&Debug",
         plain({RunToBreakpoint, RunSkipBreakpoints, RunToCursor, 0, StepInto, StepOver, StepOut, ShowNextStatement, 0,
                StopDebugging, BreakExecution, Restart, 0, ToggleBreakpoint, ClearBreakpoints, EditBreakpoints})},
        {"&Edit",
         plain({EditUndo, EditRedo, 0, EditCut, EditCopy, EditPaste, EditSelectAll, 0, EditFind, EditFindNext,
                EditReplace, 0, JumpToLine})},
        {"&View",
         plain({ViewToolbar, ViewStatusBar, WorkbookMode, 0, ProjectWindow, TtyWindow, OutputWindow, SfrWindow,
                MemoryWindow})},
        {"&Tools",
         plain({FindInFiles, RunPreprocessor, BurnEeprom, DownloadAsciiFile, LaunchQuenta, 0, CustomizeToolbars})},
        {"&Options",
         {{ToolchainOptions},
          {TtyOptions},
          {-1, "Single-File (Projectless) &Build Options", {SingleFileCompileOptions, SingleFileAssemblyOptions}},
          {EditorOptions},
          {-1, "Debug Options", {SkipExternalCode}},
          {0},
          {-1, "E&nvironment", {WorkDirectory, WorkbookIcons, 0, DefaultSettings}}}},
        {"&Window",
         plain(
             {WindowNew, WindowCascade, WindowTileHorizontally, WindowTileVertically, WindowArrange, CloseAllWindows})},
        {"&Help", plain({HelpTopics, Mcs51Overview, 0, AppAbout})},
    };
    return menus;
}

// Splits the key text into separate shortcuts: "Ctrl+C, Ctrl+Ins" gives two sequences, either of
// which works. Handing the whole text to QKeySequence would instead make one sequence whose keys
// must be pressed one after the other.
QList<QKeySequence> keysOf(const char *keys)
{
    QList<QKeySequence> list;
    // Skipping empty parts makes "" an empty list and not a list with one empty sequence.
    for (const QString &k : QString::fromLatin1(keys).split(QStringLiteral(", "), Qt::SkipEmptyParts))
        list.append(QKeySequence(k));
    return list;
}

}  // namespace

// Every row becomes one CommandSpec without a handler. FileMru has no row in Commands and is added
// last, with neither keys nor icon.
void AddFrameCommands(platform::CommandTable &table)
{
    for (const CommandText &c : Commands) {
        // A fresh spec for each row, so no shortcut or icon carries over from the row before, and
        // the spec can be moved into the table.
        platform::CommandSpec spec;
        spec.id = c.id;
        spec.text = QString::fromLatin1(c.label);
        spec.shortcuts = keysOf(c.keys);
        // Without an icon name the spec keeps its default icon, and no resource is looked up.
        if (c.icon != nullptr)
            spec.icon = FrameIcon(QString::fromLatin1(c.icon));
        table.add(std::move(spec));
    }
    // The recent-file list's place holder, filled by the frame.
    table.add({cmd::FileMru, QStringLiteral("Recent Files")});
}

// The toolbars' layout, built once like the menu bar's. The list order counts, not the ids: View
// with 59397 stands before Edit with 59396. The zeros split a bar into groups, so File has three
// and View just one.
const QList<ToolBarSpec> &FrameToolBars()
{
    static const QList<ToolBarSpec> bars = {
        {"File",
         59392,
         {FileNew, FileOpen, FileSave, SaveAll, 0, EditCut, EditCopy, EditPaste, 0, FilePrint, HelpTopics,
          Mcs51Overview}},
        {"View", 59397, {ProjectWindow, OutputWindow, TtyWindow, SfrWindow, MemoryWindow}},
        {"Edit", 59396, {BookmarkToggle, BookmarkNext, BookmarkPrevious, BookmarkClearAll, EditFind, FindInFiles}},
        {"Project", 59398, {NewProject, OpenProject, SaveAllModules, Build, RebuildAll, IdeModeCombo, ToggleIdeMode}},
        {"Debug",
         59399,
         {ShowNextStatement, StepInto, StepOver, StepOut, RunToCursor, 0, RunSkipBreakpoints, RunToBreakpoint,
          ToggleBreakpoint, 0, Restart, StopDebugging, BreakExecution}},
    };
    return bars;
}

// Builds each menu from left to right. Neighbouring commands and separators are gathered in a run,
// and the run is written out before a submenu is added, which keeps the submenu in its place. In
// Project, NewProject and OpenProject are written first, then the Save Project submenu, and
// SetProjectActive starts the next run. This relies on fillMenu appending to what the menu already
// holds.
void FillFrameMenuBar(QMenuBar &bar, platform::CommandTable &table)
{
    for (const MenuSpec &spec : menuBar()) {
        // The menu bar owns the menu it creates, so nothing here has to delete it.
        QMenu *menu = bar.addMenu(QString::fromLatin1(spec.title));
        // The name is the title without its mnemonic mark, "Project" for "&Project", so code that
        // looks a menu up by name depends on the title's wording. Submenus get no name.
        menu->setObjectName(QString::fromLatin1(spec.title).remove(QLatin1Char('&')));
        QList<int> run;
        // Clearing the run matters: otherwise the next flush would add the same commands a second
        // time.
        auto flush = [&] {
            table.fillMenu(*menu, run);
            run.clear();
        };
        for (const MenuItem &item : spec.items) {
            if (item.id != -1) {
                run.append(item.id);
                continue;
            }
            // Left out, the commands gathered so far would land below the submenu.
            flush();
            QMenu *sub = menu->addMenu(QString::fromLatin1(item.title));
            table.fillMenu(*sub, item.items);
        }
        // Writes what follows the last submenu, or the whole menu when it has none. Options ends
        // with a submenu, so its last run is empty.
        flush();
    }
}

// The separator's label is null, so a reader of the list must test the id before using the label.
// These labels stand apart from the command table's: FileClose reads "Close Window and File" here
// and "Close File" in the File menu.
QList<ContextMenuItem> FrameContextMenu()
{
    return {{0, nullptr},
            {cmd::KeywordHelp, "Keyword Help"},
            {cmd::ReadOnly, "Read-Only"},
            {cmd::FileClose, "Close Window and File"}};
}

}  // namespace plover51
