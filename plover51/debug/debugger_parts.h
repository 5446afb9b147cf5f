#pragma once
// The debugger's windows and lists plugged into the main IDE: the memory
// page caches (owned by the application), the breakpoints in force, the
// memory bar with its commands, the SFR bar with its SFR and watch lists, the Breakpoints dialog, and the line marks
// in the open sources. One per program, made before the application starts.

#include "plover51/debug/breakpoints.h"
#include "plover51/debug/mem_page_cache.h"

#include <QPointer>

#include <memory>
#include <string>

namespace plover51 {

class CPLOVERApp;
class ZIDEFrameWnd;
class ZMemPageManager;
class ZSfrManager;

class DebuggerParts {
public:
    // Fills the application's hooks; call before InitInstance.
    explicit DebuggerParts(CPLOVERApp &app);
    ~DebuggerParts();
    DebuggerParts(const DebuggerParts &) = delete;
    DebuggerParts &operator=(const DebuggerParts &) = delete;

    // The caches the application owns, once it has made them.
    MemPageCaches *caches() const;
    Breakpoints &breakpoints() { return breakpoints_; }
    // The memory bar's content, once the frame is made.
    ZMemPageManager *memoryBar() const;
    // The SFR bar's content, once the frame is made.
    ZSfrManager *sfrBar() const;

    // The text of a line of a source (1-based): from its open document, else
    // from the file; empty when the line does not exist.
    std::string SourceLineText(const std::string &path, int line) const;
    // Opens the source and puts its first view's caret on the line.
    bool OpenSourceAtLine(const std::string &path, int line);
    // Edit Breakpoints: the Breakpoints dialog.
    void OnEditBreakpoints();

private:
    class EditorMarks;
    DebugTarget debugTarget() const;
    BreakpointList &activeBreakpoints() const;
    void onFrameCreated(ZIDEFrameWnd &frame);

    CPLOVERApp &app_;
    std::unique_ptr<EditorMarks> marks_;
    Breakpoints breakpoints_;
    QPointer<ZMemPageManager> memoryBar_;
    QPointer<ZSfrManager> sfrBar_;
};

// The screenshot scenes of the debugger's windows.
void RegisterDebuggerScenes();

}  // namespace plover51
