/*
 * Decides whether a command may run with one switch over its id, working only on the IdeState
 * passed in and keeping nothing between calls. BuildRule and stoppedWithProgram hold the
 * conditions that several cases share, and the cases add their own tests of target or window. An
 * id without a case is allowed, so a new command that needs a limit must get one here.
 */
#include "plover51/shell/command_rules.h"

#include "plover51/shell/command_ids.h"

namespace plover51 {

bool BuildRule(const IdeState &state)
{
    return state.ideMode == 0 && ((state.projectTabs && state.activeExecutableProject) || state.sourceFrameActive);
}

namespace {

// A session that waits for a command, with a program in the target.
bool stoppedWithProgram(const IdeState &s)
{
    // The states are compared as whole values, not tested as bits: 2 passes, but 2 combined with
    // 32 gives 34 and fails.
    return s.ideMode == 1 && s.fileDownloaded && (s.debugState == 1 || s.debugState == 2 || s.debugState == 8);
}

}  // namespace

bool IsCommandEnabled(int id, const IdeState &s)
{
    const bool build = s.ideMode == 0;
    const bool debug = s.ideMode == 1;
    using namespace cmd;
    switch (id) {
    case NewProject:
    case OpenProject:
    case SaveProjectAs:
    case SaveProjectCopyAs:
    case SetProjectActive:
    case ToolchainOptions: return build;
    case ProjectCompileOptions:
    // No test of ideMode: with an executable project active, these stay enabled in RUN/DEBUG mode
    // too.
    case ProjectAssemblyOptions: return s.projectTabs && s.activeExecutableProject;
    case CloseProject:
    case CloseAllProjects: return s.projectTabs;
    case ModuleProperties:
    case ImportModules:
    case CreateModule:
    case OpenModules:
    case CodeWizard:
    case SaveModules:
    case SaveAllModules:
    case CloseModules:
    case DeleteModules:
    case CutModules:
    case CopyModules:
    case PasteModules: return build && s.activeProject;
    case Build:
    case BuildAndDownload:
    case MakeLibrary:
    case RebuildAll:
    case Clean: return BuildRule(s);
    case ToggleBreakpoint:
        // As Step Over: the simulator stopped with a program downloaded.
        return debug && s.target == 0 && s.fileDownloaded &&
            (s.debugState == 1 || s.debugState == 2 || s.debugState == 8);
    case StopDebugging:
    case Restart: return debug && (s.debugState == 2 || s.debugState == 4 || s.debugState == 8) && s.target != 2;
    // skipping is tested first and is enough alone, so repeated steps can be interrupted whatever
    // the mode, target or debug state.
    case BreakExecution: return s.skipping || (debug && s.target == 0 && (s.debugState == 2 || s.debugState == 4));
    case RunToBreakpoint:
    case StepOver:
    case StepOut: return stoppedWithProgram(s) && s.target == 0;
    case RunToCursor: return stoppedWithProgram(s) && s.sourceFrameActive;
    case RunSkipBreakpoints: return stoppedWithProgram(s);
    case StepInto:
    case ShowNextStatement: return stoppedWithProgram(s) && s.target != 2;
    case BurnEeprom: return s.target != 0 && build;
    case ClearBreakpoints: return s.breakpoints && (s.debugState == 1 || s.debugState == 2);
    case SfrWindow:
    case MemoryWindow: return debug;
    case TtyOptions:
    case DownloadAsciiFile: return s.target != 0;
    case CloseAllWindows: return s.sourceFrames > 0;
    default: return true;
    }
}

}  // namespace plover51
