#pragma once
// The main IDE's parts as the program makes them: each fills the
// application's hooks before InitInstance, in this order, and they go in
// the reverse order before the application does.

#include "plover51/make/build_parts.h"
#include "plover51/commands/frame_command_parts.h"
#include "plover51/debug/debugger_parts.h"
#include "plover51/debug/session_parts.h"
#include "plover51/output/output_parts.h"
#include "plover51/project/project_parts.h"
#include "plover51/shell/workspace_manager.h"
#include "plover51/board/tty_parts.h"

namespace plover51 {

class CPLOVERApp;

struct ProgramParts {
    explicit ProgramParts(CPLOVERApp &app)
        : debugger(app),
          projects(app, &debugger),
          output(app),
          tty(app),
          build(app, projects),
          session(app, debugger, projects, build),
          workspace(app),
          commands(app, projects)
    {
    }

    DebuggerParts debugger;
    ProjectParts projects;
    OutputParts output;
    TtyParts tty;
    BuildParts build;
    DebugSessionParts session;
    ZWorkspaceManager workspace;
    FrameCommandParts commands;
};

// Every part's screenshot scenes.
void RegisterProgramScenes();

}  // namespace plover51
