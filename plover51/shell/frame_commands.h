#pragma once
// The command ids of the main IDE's frame, its menu bar, toolbars and the
// frame's context menu. Each command's text, keys and icon come from one
// table; what a command does and when it is enabled is set by the part
// that handles it, and a command nobody handles yet stays disabled.

#include <QList>
#include <QString>

namespace platform {
class CommandTable;
}

class QMainWindow;
class QMenu;
class QMenuBar;

namespace plover51 {

namespace cmd {
inline constexpr int CloseAllProjects = 1;
inline constexpr int FileNew = 57600;
inline constexpr int FileOpen = 57601;
inline constexpr int FileClose = 57602;
inline constexpr int FileSave = 57603;
inline constexpr int FileSaveAs = 57604;
inline constexpr int FilePrintSetup = 57606;
inline constexpr int FilePrint = 57607;
inline constexpr int FilePrintPreview = 57609;
inline constexpr int FileMru = 57616;
inline constexpr int EditCopy = 57634;
inline constexpr int EditCut = 57635;
inline constexpr int EditFind = 57636;
inline constexpr int EditPaste = 57637;
inline constexpr int EditReplace = 57641;
inline constexpr int EditUndo = 57643;
inline constexpr int EditRedo = 57644;
inline constexpr int WindowNew = 57648;
inline constexpr int WindowArrange = 57649;
inline constexpr int WindowCascade = 57650;
inline constexpr int WindowTileHorizontally = 57651;
inline constexpr int WindowTileVertically = 57652;
inline constexpr int AppAbout = 57664;
inline constexpr int AppExit = 57665;
inline constexpr int NextPane = 57680;
inline constexpr int PreviousPane = 57681;
inline constexpr int ViewToolbar = 59392;
inline constexpr int ViewStatusBar = 59393;
inline constexpr int ReadOnly = 61459;
inline constexpr int KeywordHelp = 61460;
inline constexpr int EditFindNext = 45026;
inline constexpr int BookmarkToggle = 45027;
inline constexpr int BookmarkNext = 45028;
inline constexpr int BookmarkPrevious = 45029;
inline constexpr int BookmarkClearAll = 45030;
inline constexpr int EditSelectAll = 45034;
inline constexpr int WorkspaceOpen = 43008;
inline constexpr int WorkspaceSave = 43009;
inline constexpr int WorkspaceClose = 43012;
inline constexpr int RecentWorkspaces = 43031;
inline constexpr int CustomizeToolbars = 32781;
inline constexpr int ClearWindow = 32787;
inline constexpr int StopFindInFiles = 3000;
inline constexpr int OutputWindow = 32796;
inline constexpr int ProjectWindow = 32797;
inline constexpr int FindInFiles = 32798;
inline constexpr int TtyWindow = 32800;
inline constexpr int ToolchainOptions = 32807;
inline constexpr int WorkbookMode = 32808;
inline constexpr int WorkbookIcons = 32809;
inline constexpr int SfrWindow = 32810;
inline constexpr int OpenProject = 32811;
inline constexpr int NewProject = 32813;
inline constexpr int CloseProject = 32815;
inline constexpr int SaveProjectAs = 32816;
inline constexpr int SaveProjectCopyAs = 32817;
inline constexpr int StepInto = 32820;
inline constexpr int RunToBreakpoint = 32821;
inline constexpr int MemoryWindow = 32822;
inline constexpr int ToggleBreakpoint = 32824;
inline constexpr int DownloadHex = 32825;
inline constexpr int ToggleIdeMode = 32826;
inline constexpr int EditBreakpoints = 32827;
inline constexpr int CutModules = 32828;
inline constexpr int CopyModules = 32829;
inline constexpr int PasteModules = 32830;
inline constexpr int SetProjectActive = 32831;
inline constexpr int ProjectCompileOptions = 32833;
inline constexpr int ProjectAssemblyOptions = 32835;
inline constexpr int SingleFileCompileOptions = 32836;
inline constexpr int SingleFileAssemblyOptions = 32837;
inline constexpr int TtyOptions = 32838;
inline constexpr int Clean = 32839;
inline constexpr int DeleteModules = 32840;
inline constexpr int BreakExecution = 32842;
inline constexpr int Build = 32854;
inline constexpr int SaveModules = 32855;
inline constexpr int SaveAllModules = 32856;
inline constexpr int StopDebugging = 32879;
inline constexpr int BuildAndDownload = 32880;
inline constexpr int ClearBreakpoints = 32882;
inline constexpr int ModuleProperties = 32884;
inline constexpr int ImportModules = 32885;
inline constexpr int OpenModules = 32887;
inline constexpr int CodeWizard = 32888;
inline constexpr int CloseModules = 32889;
inline constexpr int SaveAll = 32898;
inline constexpr int IdeModeCombo = 32961;
inline constexpr int RebuildAll = 32965;
inline constexpr int EditorOptions = 32966;
inline constexpr int DefaultSettings = 32969;
inline constexpr int CloseAllWindows = 32970;
inline constexpr int BurnEeprom = 32972;
inline constexpr int HelpTopics = 32974;
inline constexpr int JumpToLine = 32975;
inline constexpr int StepOver = 32976;
inline constexpr int StepOut = 32977;
inline constexpr int ShowNextStatement = 32978;
inline constexpr int RunToCursor = 32979;
inline constexpr int RunSkipBreakpoints = 33010;
inline constexpr int Restart = 33011;
inline constexpr int MakeLibrary = 33043;
inline constexpr int Mcs51Overview = 33045;
inline constexpr int CreateModule = 33046;
inline constexpr int WorkDirectory = 33047;
inline constexpr int RunPreprocessor = 33049;
inline constexpr int SkipExternalCode = 33050;
inline constexpr int LaunchQuenta = 33051;
inline constexpr int DownloadAsciiFile = 33052;
}  // namespace cmd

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
