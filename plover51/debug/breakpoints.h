#pragma once
// The breakpoints in force: set, toggled, removed and applied again through
// the address-to-line map of the last build, on the simulator or on the
// board (which holds one breakpoint at a time), with their lines marked in
// the open sources.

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
    // Board: the breakpoint moves to the address's line, or goes when it is
    // there already. False when the map has no line or the board did not
    // answer; either way, with no other breakpoint left.
    bool ToggleBreakpointAtAddress(std::uint32_t address);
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
    // Also clears the execution mark.
    void UnmarkAllBreakpointLines();

    // The list's head; an empty text and -1 without one.
    std::string FirstBreakpointFile();
    int FirstBreakpointLine();

private:
    std::optional<std::uint32_t> addressOfLine(const std::string &file, int line) const;
    void addAtHead(const std::string &file, int line, std::uint32_t address);
    void markIfOpen(const std::string &file, int line);
    static void noCodeLine();

    BreakpointContext context_;
};

}  // namespace plover51
