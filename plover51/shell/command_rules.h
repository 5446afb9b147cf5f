#pragma once
// When the frame's commands may run: each rule is a function of what the
// IDE holds at the moment (its mode, the debug state, the projects, the
// windows), so the whole table is checked without a display.

namespace plover51 {

struct IdeState {
    int ideMode = 0;  // 0 BUILD, 1 RUN/DEBUG
    int debugState = 0;
    int target = 0;  // 0 the simulator, else a board
    bool fileDownloaded = false;
    bool projectTabs = false;  // the project manager holds a project
    bool activeProject = false;
    bool activeExecutableProject = false;
    bool sourceFrameActive = false;  // the active child window shows a source
    int sourceFrames = 0;
    bool breakpoints = false;  // the active breakpoint list holds one
    bool skipping = false;     // steps are repeated over code without source
};

// Whether the frame lets the command run in this state; a command the
// frame sets no rule for is always allowed here (its own part decides).
bool IsCommandEnabled(int id, const IdeState &state);

// Build, Build and Download, Make Library, Rebuild All and Clean: BUILD
// mode, and a project to build or a source in the active window.
bool BuildRule(const IdeState &state);

}  // namespace plover51
