#include "plover51/debug/breakpoints.h"

#include "interfaces/vantor/vantor.h"
#include "interfaces/vireo8031/vireo8031.h"
#include "plover51/shell/line_map.h"
#include "plover51/shell/message_boxes.h"

#include <algorithm>
#include <cctype>

namespace plover51 {

namespace {

bool samePath(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

bool Breakpoints::HasBreakpointInFile(const std::string &path)
{
    const BreakpointList &list = ActiveBreakpointList();
    return std::any_of(list.begin(), list.end(), [&](const auto &b) { return samePath(b->file(), path); });
}

CBreakpoint *Breakpoints::FindBreakpoint(const std::string &file, int line, std::size_t *position)
{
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
    list.insert(list.begin(), std::make_unique<CBreakpoint>(file, line, address));
    markIfOpen(file, line);
}

void Breakpoints::markIfOpen(const std::string &file, int line)
{
    if (context_.marks != nullptr && context_.marks->IsSourceOpen(file))
        context_.marks->ShowBreakpointLine(file, line);
}

bool Breakpoints::SetBreakpointAtLine(const std::string &file, int line)
{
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
    int line = 0;
    std::string file;
    if (!LookupLineByAddress(context_.mapPath(), address, line, file)) {
        noCodeLine();
        return false;
    }
    const BreakpointList &list = ActiveBreakpointList();
    if (!list.empty() && list.front()->line() == line && samePath(list.front()->file(), file)) {
        RemoveAllBreakpoints();
        return true;
    }
    RemoveAllBreakpoints();
    const int done = context_.target.state() == MonitorDebugState ? VantorSetBP(address) : VantorBpNewBP(address);
    if (done == 0) {
        context_.target.showError("Board not responding. Press RESET and try again");
        return false;
    }
    addAtHead(file, line, address);
    return true;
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
    BreakpointList &list = ActiveBreakpointList();
    if (position >= list.size())
        return false;
    const CBreakpoint &breakpoint = *list[position];
    bool result = true;
    if (!context_.target.isSimulator()) {
        if (context_.target.state() == MonitorDebugState)
            result = VantorClearBP() != 0;
    } else if (breakpoint.codeAddress()) {
        // One never applied has no address: nothing is cleared for it.
        VIREO8031_ClearBP(*breakpoint.codeAddress());
    }
    if (context_.marks != nullptr)
        context_.marks->ClearBreakpointLine(breakpoint.file(), breakpoint.line());
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(position));
    return result;
}

bool Breakpoints::RemoveBreakpoint(const CBreakpoint *breakpoint)
{
    BreakpointList &list = ActiveBreakpointList();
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
    while (!ActiveBreakpointList().empty())
        result = RemoveBreakpointAt(0) && result;
    return result;
}

void Breakpoints::ReapplyBreakpointsToSimulator()
{
    VIREO8031_ClearAllBP();
    for (const auto &breakpoint : ActiveBreakpointList()) {
        const std::optional<std::uint32_t> address = addressOfLine(breakpoint->file(), breakpoint->line());
        breakpoint->setCodeAddress(address);
        if (!address)
            continue;
        VIREO8031_AddBP(*address);
        markIfOpen(breakpoint->file(), breakpoint->line());
    }
}

void Breakpoints::MarkAllBreakpointLines()
{
    if (context_.marks == nullptr)
        return;
    for (const auto &breakpoint : ActiveBreakpointList())
        context_.marks->ShowBreakpointLine(breakpoint->file(), breakpoint->line());
}

void Breakpoints::UnmarkAllBreakpointLines()
{
    if (context_.marks == nullptr)
        return;
    for (const auto &breakpoint : ActiveBreakpointList())
        context_.marks->ClearBreakpointLine(breakpoint->file(), breakpoint->line());
    context_.marks->ClearExecutionLine();
}

std::string Breakpoints::FirstBreakpointFile()
{
    const BreakpointList &list = ActiveBreakpointList();
    return list.empty() ? std::string() : list.front()->file();
}

int Breakpoints::FirstBreakpointLine()
{
    const BreakpointList &list = ActiveBreakpointList();
    return list.empty() ? -1 : list.front()->line();
}

}  // namespace plover51
