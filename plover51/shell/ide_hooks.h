#pragma once
// Where the parts of the main IDE that come later plug into the shell: the
// project side, the debugger, the workspace, the TTY bar, the editor and the
// memory caches. Each is empty until its part is there, and the shell
// copes with its absence: without a project side there is no active
// project, without a debugger DEBUG mode cannot be entered, without a
// workspace every start is a start without one.

#include "platform/qt/document_template.h"
#include "plover51/debug/breakpoint.h"
#include "plover51/debug/memval.h"
#include "plover51/shell/project_directory_update.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plover51 {

class ZIDEFrameWnd;

struct ProjectHooks {
    // Opens the project file without showing it, switches its debug
    // information off, derives its modules' kinds again and closes every
    // project.
    ProjectDirectoryUpdate::UpdateProject updateProjectFile;
    // Closes every project, asking about modified modules when ask is set;
    // false when one stays open.
    std::function<bool(bool ask)> closeAllProjects;
    // The active project's file, empty without one.
    std::function<std::string()> activeProjectPath;
    // The active executable project's debug information switch; none
    // without an active executable project.
    std::function<std::optional<bool>()> activeExecutableDebugInfo;
    // The active executable project's lists, or null.
    std::function<WatchList *()> activeWatchList;
    std::function<BreakpointList *()> activeBreakpointList;
    // The "Processor" of the active executable project's C options; none
    // without an active executable project.
    std::function<std::optional<int>()> activeProcessor;
    // Makes the project documents of the project template.
    platform::DocumentTemplate::DocumentFactory projectDocuments;
    // The Tool Chain changed: the executable projects' trees are filled
    // again, with the generated files of the new one.
    std::function<void()> rebuildExecutableTrees;
    // The name the active project gives the file (its module name); none
    // without an active project or when it does not hold the file.
    std::function<std::optional<std::string>(const std::string &path)> documentTitleInActiveProject;
};

struct DebugHooks {
    // Stop Debugging; the debug state is 1 afterwards when the target was
    // reset.
    std::function<void()> stopDebugging;
    // Build and Download of the active target before DEBUG mode; false (or
    // a CPloverException) leaves the IDE in BUILD mode.
    std::function<bool()> buildAndDownload;
    // Starts the session at the entry address; false leaves DEBUG mode as
    // if it had not been entered.
    std::function<bool()> startSession;
    // On entering: the breakpoints are applied to the simulator again, or,
    // with a board, all removed.
    std::function<void(bool simulator)> applyBreakpoints;
    // On leaving: the execution mark and the breakpoint marks go.
    std::function<void()> clearDebugMarks;
    // On entering: the build-error and Find in Files marks go.
    std::function<void()> clearSourceMarks;
    // The edit buffers of the active project's module documents, or of the
    // active source, learn the mode (0 BUILD, 1 DEBUG).
    std::function<void(int mode)> setDocumentsMode;
    // The SFR bar's trees and the memory bar's pages are refreshed.
    std::function<void()> refreshDebugViews;
    // The SFR bar's lists (SFRs and watches): marked stale when the target
    // runs, loaded and shown where a session stops or starts.
    std::function<void()> markSfrViewsStale;
    std::function<void()> showSfrViews;
    // The SFR bar takes the application's SFR definition file and reads
    // its SFR list again when the file is another.
    std::function<void()> takeSfrFile;
};

// The open projects as a workspace keeps them: their paths in tab order,
// the active and the selected tab (-1 = none).
struct WorkspaceProjects {
    std::vector<std::string> paths;
    int active = -1;
    int selected = -1;
};

// The open memory pages: memory type and page number per tab, and the
// selected tab (-1 = none).
struct WorkspaceMemoryPages {
    std::vector<std::pair<int, int>> pages;
    int selected = -1;
};

struct WorkspaceHooks {
    // Loads the workspace stored in the profile under the name, quietly;
    // false when there is none.
    std::function<bool(const std::string &name)> loadDefault;
    // Saves the current state under the name, in the profile.
    std::function<void(const std::string &name)> saveDefault;
    // At close: saves and closes the named workspace file the user opened
    // or saved; false when there is none (the default one is saved then).
    std::function<bool()> saveNamedWorkspace;
    // What the project side and the memory bar keep in a workspace, and
    // their restore: each project opened, the active one set, the tab
    // selected; each page opened, the tab selected.
    std::function<WorkspaceProjects()> openProjects;
    std::function<void(const WorkspaceProjects &)> restoreProjects;
    std::function<WorkspaceMemoryPages()> memoryPages;
    std::function<void(const WorkspaceMemoryPages &)> restoreMemoryPages;
};

struct TtyHooks {
    // The serial link of the TTY bar; its pane text follows by message.
    std::function<void()> connect;
    std::function<void()> disconnect;
    std::function<bool()> connected;
    std::function<void(bool simulated)> setSimulatedLink;
    std::function<void()> renameTabs;
    std::function<int()> charDelay;
    std::function<int()> lineDelay;
    std::function<int()> lineAck;
    // TTY Options: the TTY Settings dialog.
    std::function<void()> options;
    // The Download in Progress dialog, modal: mode 0 a hex file, 1 a hex
    // file into the EEPROM, 2 a text file paced by the TTY bar's settings.
    // 1 when the board took the file (which is then the downloaded file),
    // else 2.
    std::function<int(const std::string &path, int mode)> download;
};

struct EditorHooks {
    // Makes the build-error documents of the build-error template.
    platform::DocumentTemplate::DocumentFactory errorDocuments;
};

// The frame's commands whose work a later part does. Each slot is empty
// until that part fills it; the command stays disabled while it is, and
// once filled it runs under the frame's enable rule (command_rules.h).
struct CommandSlots {
    // The build driver: Build, Build and Download, Make Library, Rebuild
    // All, Clean.
    std::function<void()> build;
    std::function<void()> buildAndDownload;
    std::function<void()> makeLibrary;
    std::function<void()> rebuildAll;
    std::function<void()> clean;
    // Runs the preprocessor on the file; the file it wrote, or none after
    // an error.
    std::function<std::optional<std::string>(const std::string &path)> runPreprocessor;
    // The project manager bar: projects and modules.
    std::function<void()> setProjectActive;
    std::function<void()> closeProject;
    std::function<void()> projectCompileOptions;
    std::function<void()> projectAssemblyOptions;
    std::function<void()> moduleProperties;
    std::function<void()> importModules;
    std::function<void()> createModule;
    std::function<void()> openModules;
    std::function<void()> saveModules;
    std::function<void()> saveAllModules;
    std::function<void()> closeModules;
    std::function<void()> deleteModules;
    std::function<void()> cutModules;
    std::function<void()> copyModules;
    std::function<void()> pasteModules;
    // The debugger's breakpoint commands.
    std::function<void()> toggleBreakpoint;
    std::function<void()> clearBreakpoints;
    // The debug session's run, step, break, restart and stop commands.
    std::function<void()> runToBreakpoint;
    std::function<void()> runSkipBreakpoints;
    std::function<void()> runToCursor;
    std::function<void()> stepInto;
    std::function<void()> stepOver;
    std::function<void()> stepOut;
    std::function<void()> showNextStatement;
    std::function<void()> breakExecution;
    std::function<void()> stopDebugging;
    std::function<void()> restart;
    // Loading the target and the device programmer.
    std::function<void()> downloadHex;
    std::function<void()> burnEeprom;
    std::function<void()> downloadAscii;
    std::function<void()> launchProgrammer;
    // The Toolchain / Target Options dialog and the TTY Settings dialog.
    std::function<void()> toolchainOptions;
    std::function<void()> ttyOptions;
};

struct IdeHooks {
    ProjectHooks project;
    DebugHooks debug;
    WorkspaceHooks workspace;
    TtyHooks tty;
    EditorHooks editor;
    CommandSlots commands;
    // Makes the debugger's memory page caches; the application owns them
    // and they outlive every watched value.
    std::function<std::unique_ptr<MemoryPages>()> createMemoryPages;
    // The main frame has made its bars and commands: parts put their
    // content into the bars and their handlers into the command table.
    std::function<void(ZIDEFrameWnd &frame)> frameCreated;
};

}  // namespace plover51
