#pragma once
// The debug session plugged into the main IDE: the frame's run, step,
// break, restart and stop commands, the session start on entering DEBUG
// mode, the stop report (1313), the downloads into the target (Download
// Hex, Burn EEPROM, Download ASCII File, Build and Download) and the device
// programmer's launch. One per program, made before the application
// starts.

#include "plover51/debug/debug_session.h"
#include "plover51/debug/target_link.h"

#include <QString>

#include <memory>
#include <string>

namespace plover51 {

class BuildParts;
class CPLOVERApp;
class DebuggerParts;
class ProjectParts;
class ZIDEFrameWnd;

// The device programmer the "Quenta Path" setting names: a bare name is
// looked for on the PATH, a path must be an executable file; empty when
// there is none.
QString ProgrammerProgram(const std::string &setting);

class DebugSessionParts {
public:
    DebugSessionParts(CPLOVERApp &app, DebuggerParts &debugger, ProjectParts &projects, BuildParts &build);
    ~DebugSessionParts();
    DebugSessionParts(const DebugSessionParts &) = delete;
    DebugSessionParts &operator=(const DebugSessionParts &) = delete;

    DebugSessionControl &control() { return control_; }

    // The file (empty: the last build's hex file) into the target; true
    // when it is there, and then it is the downloaded file.
    bool DownloadHexFile(const std::string &path);
    // Build, then the build's output into the target.
    bool BuildAndDownload();
    void OnDownloadHex();
    void OnBurnEeprom();
    void OnDownloadAscii();
    void OnLaunchProgrammer();
    // The caret line of the active source view for Run to Cursor and
    // Toggle Breakpoint; none without one.
    std::optional<CursorRequest> CaretRequest() const;

private:
    class Host;
    void onFrameCreated(ZIDEFrameWnd &frame);
    // A hex file the user picks, or empty.
    std::string pickFile(const QString &title) const;

    CPLOVERApp &app_;
    DebuggerParts &debugger_;
    ProjectParts &projects_;
    BuildParts &build_;
    std::unique_ptr<Host> host_;
    LiveTargetLink link_;
    DebugSessionControl control_;
};

// The screenshot scene of a session stopped at a breakpoint.
void RegisterSessionScenes();

}  // namespace plover51
