#pragma once
// The debug session: its start at the program's entry, the run, step,
// break, restart and stop commands on the simulator or the board, and the
// handling of the target's stop report with its source line or
// disassembly. Plain C++: the frame drives it and shows what it asks for
// through SessionHost; the targets are reached through TargetLink.

#include "plover51/shell/debug_state.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace plover51 {

// The calls a session makes to the simulated chip and to the board.
class TargetLink {
public:
    virtual ~TargetLink() = default;

    virtual void SimSetPC(std::uint16_t address, int flag) = 0;
    virtual void SimStepInto() = 0;
    virtual void SimStepOver() = 0;
    virtual void SimStepOut() = 0;
    virtual void SimRunToBreakpoint() = 0;
    virtual void SimRunSkipBreakpoints() = 0;
    virtual void SimRunToAddress(std::uint16_t address) = 0;
    virtual void SimStop() = 0;
    virtual void SimReset() = 0;
    virtual int SimInstructionSize(std::uint8_t opcode) = 0;
    virtual std::string SimDisassemble(std::uint16_t address, std::uint8_t opcode, std::uint8_t byte1,
                                       std::uint8_t byte2) = 0;

    // Board calls: false when the board did not answer.
    virtual bool BoardHostMode() = 0;
    virtual bool BoardRun(std::uint16_t entry) = 0;
    virtual bool BoardContinue() = 0;
    virtual bool BoardSingleStep() = 0;
    virtual bool BoardNewBreakpoint(std::uint16_t address) = 0;
    virtual bool BoardProgramReset() = 0;  // the monitor's reset
    virtual bool BoardHardReset() = 0;     // also while the program runs
    // The board's one breakpoint at the address, for a step or a run to the
    // cursor; one already there stays.
    virtual bool BoardPlaceBreakpoint(std::uint16_t address) = 0;
};

// What the session needs of the IDE around it.
class SessionHost {
public:
    virtual ~SessionHost() = default;

    virtual bool closing() = 0;
    // 0 the simulator, 1 a board with a ROM monitor, 2 one with a RAM monitor.
    virtual int target() = 0;
    virtual int state() = 0;
    virtual void setState(int state) = 0;
    virtual DebugSession &session() = 0;

    virtual bool fileDownloaded() = 0;
    virtual void forgetDownload() = 0;
    // The application's copy of the entry made at each session start.
    virtual void setApplicationEntry(std::uint16_t entry) = 0;
    // The active document is modified and last carried the execution mark.
    virtual bool activeSourceModifiedAtMark() = 0;
    // "Entry" of the active executable project's assembler options, else
    // of the default ones; none when missing.
    virtual std::optional<int> entryOption() = 0;

    virtual void setStatus(const std::string &text) = 0;
    virtual void setErrorStatus(const std::string &text) = 0;
    // A line in the output pane, which is brought into view.
    virtual void showOutputNote(const std::string &text) = 0;
    virtual void showExecutionLine(const std::string &path, int line) = 0;
    virtual void clearExecutionLine() = 0;
    // The stop line's text when the file is open in a source document
    // (whose first view is repainted); none otherwise.
    virtual std::optional<std::string> openSourceLineText(const std::string &path, int line) = 0;

    // The board stopped or was reset: it holds no breakpoint now. The
    // user's breakpoints stay.
    virtual void forgetBoardBreakpoint() = 0;
    virtual void markAllBreakpointLines() = 0;
    virtual bool toggleBreakpointAtLine(const std::string &path, int line) = 0;

    // The SFR and watch lists and the memory pages: stale while the target
    // runs; loaded and shown where it stopped.
    virtual void markViewsStale() = 0;
    virtual void showViews() = 0;

    virtual std::uint8_t codeByte(std::uint16_t address) = 0;
    // Lets the window messages that wait run.
    virtual void runPendingMessages() = 0;
    // Posts the Step Into command, after the delay.
    virtual void postStepInto(int delayMs) = 0;
};

// A command that works on the caret line of the active source view.
struct CursorRequest {
    std::string path;
    int line = 0;  // 1-based
    bool modified = false;
    bool holdsBreakpoint = false;
    // With an active executable project that neither holds the file nor
    // has it as a C module's output: the project's path.
    std::optional<std::string> foreignProject;
};

enum class RunCommand { RunToBreakpoint, RunSkipBreakpoints, StepInto, StepOver, StepOut };

class DebugSessionControl {
public:
    DebugSessionControl(SessionHost &host, TargetLink &link) : host_(host), link_(link) {}

    // In any state but 0 nothing happens and the result is true; from 0,
    // true when the session started at the entry (state 1).
    bool StartDebugSession();
    void Run(RunCommand command);
    void RunToCursor(const CursorRequest &request);
    void ToggleBreakpoint(const CursorRequest &request);
    void BreakExecution();
    void StopDebugging();
    void Restart();
    void ShowNextStatement();
    // The target stopped: wParam of the report.
    void OnTargetStopped(std::uintptr_t wParam);
    std::string Disassemble(std::uint16_t address);

private:
    bool simulator() { return host_.target() == 0; }
    std::uint16_t entry() { return static_cast<std::uint16_t>(host_.session().entryAddress); }
    void resetDisplay();
    // Steps 1 to 4 of a cursor command; false when it ends there.
    bool cursorChecks(const CursorRequest &request);
    bool boardRuns(int stateWhileWaiting, const std::function<bool()> &call);
    void running(const char *status);
    // No stop can be shown at a source line: the first time in a session
    // the output pane says why and how to mend it. The text to add to the
    // status then; empty otherwise.
    std::string noteNoLineInformation();
    // "Paused at PC=0x%04X [instruction]", for a stop with no source line.
    std::string pausedAtText(std::uint16_t address);

    SessionHost &host_;
    TargetLink &link_;
};

// The session's texts.
inline constexpr const char *NoFileDownloadedText =
    "No file downloaded to board.\r\nAssemble, download and then try again";
inline constexpr const char *SourceModifiedText = "Source modified.\r\nAssemble, download to board then try again";
inline constexpr const char *BoardNotRespondingText = "Board not responding. Press RESET and try again";
// The first stop of a session that answers the first step: the program
// waits at its entry, nothing has run yet.
inline constexpr const char *AtEntryPointText = "At entry point";
// A program built without line information.
inline constexpr const char *NoLineInformationStatus =
    "no line information: turn on the linker option \"Generate debug information\", then Build";
inline constexpr const char *NoLineInformationNote =
    "The program has no line information, so its stops cannot be shown at a source line. "
    "To get it, turn on the linker option \"Generate debug information\" "
    "(Assembly options, Linker Options), then Build.";

}  // namespace plover51
