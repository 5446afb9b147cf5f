/*
 * Decides from a snapshot of the shell's state whether a command can be used now. IsCommandEnabled
 * first looks the id up among the recent files and workspaces, whose state is kept per slot, and
 * then goes to the switch; the small predicates hold the conditions that several commands share.
 * Nothing is changed here, so an answer holds only as long as the state passed in does.
 */
#include "petrel/shell/command_rules.h"

#include "petrel/shell/command_ids.h"

#include <algorithm>

namespace petrel {

namespace {

// Assembled without errors, so there is code to run or send.
bool haveCode(const ShellState &s) { return s.locationCounter >= 0 && s.assemblyErrors == 0; }

bool canStartSimulator(const ShellState &s) { return !s.simulatorStarted && !s.assemblerRunning && haveCode(s); }

bool pausedSession(const ShellState &s) { return s.simulatorStarted && !s.simulatorRunning; }

// The position doubles as the index into the state's per-slot flags, so both must keep the same
// order.
int indexIn(const std::array<int, 4> &ids, int id)
{
    const auto found = std::find(ids.begin(), ids.end(), id);
    return found == ids.end() ? -1 : static_cast<int>(found - ids.begin());
}

}  // namespace

bool IsCommandEnabled(int id, const ShellState &s)
{
    using namespace command;
    if (const int n = indexIn(RecentFiles, id); n >= 0)
        return s.recentFiles[static_cast<std::size_t>(n)];
    if (const int n = indexIn(RecentWorkspaces, id); n >= 0)
        return s.recentWorkspaces[static_cast<std::size_t>(n)];
    switch (id) {
    case CloseWorkspace: return !s.defaultWorkspace;
    case Build: return !s.assemblerRunning && !s.simulatorRunning && !s.findInFilesRunning && s.projectSet;
    case StopBuild: return s.assemblerRunning;
    case CloseProject: return s.projectSet;
    case StartSimulator: return canStartSimulator(s);
    case StopSimulator: return s.simulatorStarted;
    case Restart: return pausedSession(s);
    case Continue:
    case StepInto:
    // Within a session these need a paused simulator; without one they must meet the same
    // conditions as StartSimulator.
    case StepOver: return s.simulatorStarted ? !s.simulatorRunning : canStartSimulator(s);
    case StepOut: return pausedSession(s) && s.canStepOut;
    case Break: return s.simulatorStarted && s.simulatorRunning;
    case FindInFiles: return !s.assemblerRunning && !s.findInFilesRunning;
    case Download: return !s.simulatorRunning && !s.assemblerRunning && haveCode(s);
    case MonitorStart: return !s.monitorPortOpen;
    case MonitorReset:
    case MonitorStop: return s.monitorPortOpen;
    // An id without a rule stays enabled, so a command that depends on state needs its own case.
    default: return true;
    }
}

}  // namespace petrel
