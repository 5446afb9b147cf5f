// When the application's commands are enabled: one rule per command over a
// snapshot of the program's state, evaluated in the update pass.
#pragma once

#include <array>

namespace petrel {

struct ShellState {
    bool assemblerRunning = false;
    int locationCounter = -1;  // -1: nothing assembled yet
    int assemblyErrors = 0;
    bool findInFilesRunning = false;
    bool simulatorStarted = false;
    bool simulatorRunning = false;
    bool canStepOut = false;  // the instruction at the program counter is no RET or RETI
    bool projectSet = false;
    bool defaultWorkspace = false;
    bool monitorPortOpen = false;
    std::array<bool, 4> recentFiles{};  // entry n is not empty
    std::array<bool, 4> recentWorkspaces{};
};

// The rule of the command; true for commands that are always enabled and
// for ids that have no rule here.
bool IsCommandEnabled(int id, const ShellState &state);

}  // namespace petrel
