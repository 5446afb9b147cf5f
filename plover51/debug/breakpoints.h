#pragma once
// The breakpoints in force: set, toggled, removed and applied again through
// the address-to-line map of the last build, with their lines marked in the
// open sources. The list is the user's and acts on the simulator. A board
// holds one breakpoint at a time, which the debug session places for its
// own steps and runs to the cursor: that one is kept apart and never
// touches the user's list.

#include "plover51/debug/breakpoint.h"
#include "plover51/debug/debug_target.h"
#include "plover51/debug/source_marks.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace plover51 {

struct BreakpointContext {
    DebugTarget target;
    // The active executable project's list, else the application's.
    std::function<BreakpointList &()> activeList;
    // The map of the debugged program.
    std::function<std::string()> mapPath;
    SourceMarks *marks = nullptr;
};

class Breakpoints {
public:
    explicit Breakpoints(BreakpointContext context) : context_(std::move(context)) {}

    BreakpointList &ActiveBreakpointList() { return context_.activeList(); }
    bool IsBreakpointListEmpty() { return ActiveBreakpointList().empty(); }
    // File names compare without regard to case.
    bool HasBreakpointInFile(const std::string &path);
    // The breakpoint at the line and its position in the list, or null.
    CBreakpoint *FindBreakpoint(const std::string &file, int line, std::size_t *position = nullptr);

    // Simulator: the line's address from the map, set in the simulator; a
    // new breakpoint at the head of the list. False when the map has no
    // address for the line (the user is told).
    bool SetBreakpointAtLine(const std::string &file, int line);
    // Board: its one breakpoint moves to the address, or goes when it is
    // there already. False when the board did not answer; then the board
    // holds none. The user's list stays as it is.
    bool ToggleBreakpointAtAddress(std::uint32_t address);
    // Board: its breakpoint at the address, one already there kept.
    bool PlaceBoardBreakpoint(std::uint32_t address);
    // Where the board's breakpoint is; none when it holds none.
    std::optional<std::uint32_t> BoardBreakpoint() const { return boardBreakpoint_; }
    // The board stopped or was reset: it holds no breakpoint any more.
    void ForgetBoardBreakpoint() { boardBreakpoint_.reset(); }
    // Simulator: removes the line's breakpoint, or sets one.
    bool ToggleBreakpointAtLine(const std::string &file, int line);

    // False for a breakpoint not in the list (it is deleted all the same)
    // or when the board did not answer.
    bool RemoveBreakpoint(const CBreakpoint *breakpoint);
    bool RemoveBreakpointAt(std::size_t position);
    bool RemoveBreakpointAtLine(const std::string &file, int line);
    // The AND of the single results.
    bool RemoveAllBreakpoints();

    // On entering DEBUG mode with the simulator: every breakpoint whose line
    // the map lists is set again; the others stay in the list, unset.
    void ReapplyBreakpointsToSimulator();
    void MarkAllBreakpointLines();
    // Only in the sources already open; nothing is opened.
    void MarkOpenBreakpointLines();
    // Also clears the execution mark.
    void UnmarkAllBreakpointLines();
    // Each marked breakpoint takes the line its mark is on now, after
    // lines were inserted or deleted above it.
    void FollowMarks();

    // The list's head; an empty text and -1 without one.
    std::string FirstBreakpointFile();
    int FirstBreakpointLine();

private:
    std::optional<std::uint32_t> addressOfLine(const std::string &file, int line) const;
    void addAtHead(const std::string &file, int line, std::uint32_t address);
    void mark(CBreakpoint &breakpoint);
    void markIfOpen(CBreakpoint &breakpoint);
    void unmark(CBreakpoint &breakpoint);
    static void noCodeLine();

    BreakpointContext context_;
    std::optional<std::uint32_t> boardBreakpoint_;
};

}  // namespace plover51
