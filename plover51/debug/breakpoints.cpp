/*
 * Keeps the user's breakpoint list, the simulator's breakpoints and the marks in the open sources
 * in step with each other. Setting goes from line to address through the map, then to the
 * simulator, the list and the mark; removing undoes these in turn. Lines move as text is edited,
 * so methods that depend on a line number call FollowMarks first. The board's single breakpoint
 * lives in boardBreakpoint_ and takes no part in any of this.
 */
#include "plover51/debug/breakpoints.h"

#include "interfaces/vantor/vantor.h"
#include "interfaces/vireo8031/vireo8031.h"
#include "plover51/shell/line_map.h"
#include "plover51/shell/message_boxes.h"

#include <algorithm>
#include <cctype>

namespace plover51 {

namespace {

// Only case is evened out: C:\SRC\MAIN.C matches c:\src\main.c, but a path with forward slashes
// does not. Names of different length never match. The casts are needed because tolower is
// undefined for negative char values.
bool samePath(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

bool Breakpoints::HasBreakpointInFile(const std::string &path)
{
    // No FollowMarks here: marks change lines, not file names.
    const BreakpointList &list = ActiveBreakpointList();
    return std::any_of(list.begin(), list.end(), [&](const auto &b) { return samePath(b->file(), path); });
}

CBreakpoint *Breakpoints::FindBreakpoint(const std::string &file, int line, std::size_t *position)
{
    FollowMarks();
    BreakpointList &list = ActiveBreakpointList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->line() == line && samePath(list[i]->file(), file)) {
            if (position != nullptr)
                *position = i;
            return list[i].get();
        }
    }
    return nullptr;
}

std::optional<std::uint32_t> Breakpoints::addressOfLine(const std::string &file, int line) const
{
    std::uint32_t address = 0;
    // The lookup gets a copy of the name, so the caller's text stays as it was.
    std::string source = file;
    if (!LookupAddressByLine(context_.mapPath(), address, line, source))
        return std::nullopt;
    return address;
}

void Breakpoints::noCodeLine()
{
    FormatMessageBox(MB_OK | MB_ICONEXCLAMATION, "There is no corresponding code line for this address");
}

void Breakpoints::addAtHead(const std::string &file, int line, std::uint32_t address)
{
    BreakpointList &list = ActiveBreakpointList();
    // The newest breakpoint goes first, so FirstBreakpointFile and FirstBreakpointLine answer for
    // it.
    list.insert(list.begin(), std::make_unique<CBreakpoint>(file, line, address));
    markIfOpen(*list.front());
}

void Breakpoints::mark(CBreakpoint &breakpoint)
{
    if (context_.marks == nullptr)
        return;
    // A mark still shown stays: it is where the line went.
    if (breakpoint.markId() != 0 && context_.marks->MarkedLine(breakpoint.file(), breakpoint.markId()) > 0)
        return;
    breakpoint.setMarkId(context_.marks->ShowBreakpointLine(breakpoint.file(), breakpoint.line()));
}

void Breakpoints::markIfOpen(CBreakpoint &breakpoint)
{
    // The test for an open source is made here because mark itself goes ahead without one.
    if (context_.marks != nullptr && context_.marks->IsSourceOpen(breakpoint.file()))
        mark(breakpoint);
}

void Breakpoints::unmark(CBreakpoint &breakpoint)
{
    if (context_.marks != nullptr)
        context_.marks->ClearBreakpointLine(breakpoint.file(), breakpoint.line(), breakpoint.markId());
    // The id is dropped even without marks, so FollowMarks passes over this breakpoint from now
    // on.
    breakpoint.setMarkId(0);
}

void Breakpoints::FollowMarks()
{
    if (context_.marks == nullptr)
        return;
    for (const auto &breakpoint : ActiveBreakpointList()) {
        if (breakpoint->markId() == 0)
            continue;
        const int line = context_.marks->MarkedLine(breakpoint->file(), breakpoint->markId());
        // A line of 0 or less means the mark is gone. The breakpoint then keeps the last line it
        // had, and the cleared id lets mark show it afresh.
        if (line > 0)
            breakpoint->setLine(line);
        else
            breakpoint->setMarkId(0);
    }
}

bool Breakpoints::SetBreakpointAtLine(const std::string &file, int line)
{
    // The address is looked up before anything changes, so a line without code leaves both the
    // simulator and the list as they were. An existing breakpoint at the line is not looked for;
    // ToggleBreakpointAtLine does that beforehand.
    const std::optional<std::uint32_t> address = addressOfLine(file, line);
    if (!address) {
        noCodeLine();
        return false;
    }
    VIREO8031_AddBP(*address);
    addAtHead(file, line, *address);
    return true;
}

bool Breakpoints::ToggleBreakpointAtAddress(std::uint32_t address)
{
    const bool monitor = context_.target.state() == MonitorDebugState;
    // An empty optional equals no address, so a board without a breakpoint goes on to the setting
    // below. With one at 0x0100, a toggle of 0x0100 takes it away, and a toggle of 0x0200 moves
    // it.
    if (boardBreakpoint_ == address) {
        boardBreakpoint_.reset();
        // Outside the monitor state there is nothing to ask of the board, so forgetting the
        // address is enough.
        return !monitor || VantorClearBP() != 0;
    }
    // Forgotten before the call, so a failed call leaves no address on record; it is stored again
    // only after success.
    boardBreakpoint_.reset();
    const int done = monitor ? VantorSetBP(address) : VantorBpNewBP(address);
    if (done == 0) {
        context_.target.showError("Board not responding. Press RESET and try again");
        return false;
    }
    boardBreakpoint_ = address;
    return true;
}

bool Breakpoints::PlaceBoardBreakpoint(std::uint32_t address)
{
    // A toggle would take away a breakpoint that already sits there and
    // let the program run free.
    return boardBreakpoint_ == address || ToggleBreakpointAtAddress(address);
}

bool Breakpoints::ToggleBreakpointAtLine(const std::string &file, int line)
{
    if (const CBreakpoint *breakpoint = FindBreakpoint(file, line)) {
        RemoveBreakpoint(breakpoint);
        return true;
    }
    return SetBreakpointAtLine(file, line);
}

bool Breakpoints::RemoveBreakpointAt(std::size_t position)
{
    // Lines are brought up to date first, because unmark passes the breakpoint's line along with
    // its mark id.
    FollowMarks();
    BreakpointList &list = ActiveBreakpointList();
    if (position >= list.size())
        return false;
    CBreakpoint &breakpoint = *list[position];
    // The user's breakpoints are not on a board: it holds only the
    // session's own.
    if (context_.target.isSimulator() && breakpoint.codeAddress()) {
        // One never applied has no address: nothing is cleared for it.
        VIREO8031_ClearBP(*breakpoint.codeAddress());
    }
    // Must come before the erase, which destroys the breakpoint this reference names.
    unmark(breakpoint);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(position));
    return true;
}

bool Breakpoints::RemoveBreakpoint(const CBreakpoint *breakpoint)
{
    BreakpointList &list = ActiveBreakpointList();
    // Compares addresses without reading through the pointer, so one that is no longer in the list
    // only gives false.
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto &b) { return b.get() == breakpoint; });
    if (it == list.end())
        return false;
    return RemoveBreakpointAt(static_cast<std::size_t>(it - list.begin()));
}

bool Breakpoints::RemoveBreakpointAtLine(const std::string &file, int line)
{
    std::size_t position = 0;
    return FindBreakpoint(file, line, &position) != nullptr && RemoveBreakpointAt(position);
}

bool Breakpoints::RemoveAllBreakpoints()
{
    bool result = true;
    // The removal stands left of the && so that it runs even after an earlier false; the other way
    // round the list would stop shrinking and the loop would not end.
    while (!ActiveBreakpointList().empty())
        result = RemoveBreakpointAt(0) && result;
    return result;
}

void Breakpoints::ReapplyBreakpointsToSimulator()
{
    FollowMarks();
    // Clears everything first, since a new build can have moved the code and the old addresses
    // would stay set.
    VIREO8031_ClearAllBP();
    for (const auto &breakpoint : ActiveBreakpointList()) {
        const std::optional<std::uint32_t> address = addressOfLine(breakpoint->file(), breakpoint->line());
        // Stored even when the lookup finds none, so that a later removal does not clear an
        // address left from an earlier build.
        breakpoint->setCodeAddress(address);
        if (!address)
            continue;
        VIREO8031_AddBP(*address);
        markIfOpen(*breakpoint);
    }
}

void Breakpoints::MarkAllBreakpointLines()
{
    FollowMarks();
    for (const auto &breakpoint : ActiveBreakpointList())
        mark(*breakpoint);
}

void Breakpoints::MarkOpenBreakpointLines()
{
    FollowMarks();
    for (const auto &breakpoint : ActiveBreakpointList())
        markIfOpen(*breakpoint);
}

void Breakpoints::UnmarkAllBreakpointLines()
{
    if (context_.marks == nullptr)
        return;
    // Takes over the moved lines while the ids still exist; unmark sets them to 0, and the edits
    // made since would be lost.
    FollowMarks();
    for (const auto &breakpoint : ActiveBreakpointList())
        unmark(*breakpoint);
    context_.marks->ClearExecutionLine();
}

std::string Breakpoints::FirstBreakpointFile()
{
    FollowMarks();
    const BreakpointList &list = ActiveBreakpointList();
    return list.empty() ? std::string() : list.front()->file();
}

int Breakpoints::FirstBreakpointLine()
{
    // The mark may have moved since the last call, so the line is refreshed before it is given
    // out.
    FollowMarks();
    const BreakpointList &list = ActiveBreakpointList();
    return list.empty() ? -1 : list.front()->line();
}

}  // namespace plover51
