/*
 * Runs the debug session as a state machine: commands start, run, step, break and reset the
 * program through link_, and OnTargetStopped takes in where it stopped. Run and RunToCursor start
 * a session when there is none and go on only while the program stands still. Each stop leaves its
 * address, file and line in the session, from which ShowNextStatement draws the mark again. While
 * the state is Busy, Run, RunToCursor, Restart and the stop handler do nothing but beep. Simulator
 * runs set Running after the call, board runs before it, because a board's stop can arrive during
 * the call.
 */
#include "plover51/debug/debug_session.h"

#include "platform/format_text.h"
#include "platform/prompter.h"
#include "plover51/shell/line_map.h"
#include "plover51/shell/message_boxes.h"

#include <cctype>
#include <cstdlib>

namespace plover51 {

namespace {

// The states in which the program stands still and can be sent on; NoSession, Busy and Running all
// fail this test.
bool readyOrPaused(int state) { return state == ReadyAtEntry || state == Paused || state == BreakRequested; }

std::string trimmed(const std::string &text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    // Bounded by begin, so text of blanks only ends as an empty range.
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// The typed entry in hex; none when the text holds no number.
std::optional<int> parseHexAddress(const std::string &text)
{
    const std::string t = trimmed(text);
    char *end = nullptr;
    const unsigned long value = std::strtoul(t.c_str(), &end, 16);
    // strtoul stops at the first character that is no hex digit, so "1F0h" reads as 0x1F0, while
    // "xyz" leaves end at the start and counts as no number.
    if (end == t.c_str())
        return std::nullopt;
    // Kept to the 16-bit code space: 12345 typed gives 0x2345.
    return static_cast<int>(value & 0xFFFF);
}

}  // namespace

void DebugSessionControl::resetDisplay()
{
    // Busy keeps commands and stop reports out until the display is in order.
    host_.setState(Busy);
    host_.clearExecutionLine();
    if (!simulator())
        host_.forgetBoardBreakpoint();
    host_.setStatus("Ready");
    host_.setState(ReadyAtEntry);
}

bool DebugSessionControl::StartDebugSession()
{
    // A session under way is kept with its entry, so callers can ask again without harm.
    if (host_.state() != NoSession)
        return true;
    if (!host_.fileDownloaded()) {
        resetDisplay();
        FormatMessageBox(MB_ICONERROR, "%s", NoFileDownloadedText);
        return false;
    }
    if (host_.activeSourceModifiedAtMark()) {
        // The edited text no longer agrees with the line map of the loaded program, so the
        // download is given up and has to be made again.
        host_.forgetDownload();
        resetDisplay();
        FormatMessageBox(MB_ICONERROR, "%s", SourceModifiedText);
        return false;
    }
    int address = 0;
    // A configured entry replaces the question to the user.
    if (const std::optional<int> option = host_.entryOption()) {
        address = *option & 0xFFFF;
    } else {
        std::string text = "0";
        if (InputBox("Run address (Hex):", "Execution enrty point", text)) {
            const std::optional<int> typed = parseHexAddress(text);
            // Nothing of the session is set yet, so a bad entry leaves the state at NoSession.
            if (!typed) {
                FormatMessageBox(MB_ICONERROR, "Bad address");
                return false;
            }
            address = *typed;
        }
    }
    DebugSession &session = host_.session();
    session.entryAddress = address;
    // Lets noteNoLineInformation speak once in the new session.
    session.toldNoLineInformation = false;
    host_.setApplicationEntry(static_cast<std::uint16_t>(address));
    host_.markViewsStale();
    host_.setState(ReadyAtEntry);
    if (simulator()) {
        // The reset comes before the program counter is set, since an 8051 starts at 0 after a
        // reset and the chosen entry would be lost.
        StopDebugging();
        link_.SimSetPC(entry(), 0);
    }
    session.skipping = false;
    return true;
}

// A board call that lets the program run waits for its reply with window
// messages running, so the program's stop report can be handled before the
// call returns: the state says what the board does before the call, and a
// stop handled meanwhile is not undone after it.
bool DebugSessionControl::boardRuns(int stateWhileWaiting, const std::function<bool()> &call)
{
    host_.setState(stateWhileWaiting);
    return call();
}

void DebugSessionControl::running(const char *status)
{
    // Changes the display only; each caller sets the state itself.
    host_.clearExecutionLine();
    host_.setStatus(status);
}

void DebugSessionControl::Run(RunCommand command)
{
    if (host_.state() == Busy) {
        platform::beep(platform::IconKind::Error);
        return;
    }
    if (host_.state() == NoSession && !StartDebugSession())
        return;
    // Read again because StartDebugSession has moved it from NoSession to ReadyAtEntry.
    const int state = host_.state();
    if (!readyOrPaused(state))
        return;
    // Taken before the commands below change the state; it decides between starting at the entry
    // and going on from the pause.
    const bool fromEntry = state == ReadyAtEntry;
    const bool sim = simulator();
    switch (command) {
    case RunCommand::RunToBreakpoint:
        if (!sim)
            return;
        running("Running until breakpoint ...");
        // From the entry: the program counter is put there without a run.
        // A run to the entry would race the run that replaces it, and
        // could pass the first breakpoint before being replaced.
        if (fromEntry)
            link_.SimSetPC(entry(), 0);
        link_.SimRunToBreakpoint();
        host_.setState(Running);
        break;
    case RunCommand::RunSkipBreakpoints:
        if (sim) {
            running("Running (skipping breakpoints) ...");
            link_.SimRunSkipBreakpoints();
            host_.setState(Running);
        } else {
            const bool answered =
                boardRuns(Running, [&] { return fromEntry ? link_.BoardRun(entry()) : link_.BoardContinue(); });
            if (!answered) {
                if (!fromEntry)
                    host_.setErrorStatus(BoardNotRespondingText);
                // After a failed run or continue the next command starts from the entry again.
                host_.setState(ReadyAtEntry);
            } else if (host_.state() == Running) {
                host_.setStatus("Running (skipping breakpoints) ...");
            }
        }
        break;
    case RunCommand::StepInto:
        if (sim && fromEntry) {
            // The state stays ReadyAtEntry, by which OnTargetStopped knows a stop at the entry as
            // the first step and puts the entry text before it.
            link_.SimSetPC(entry(), 1);
        } else if (sim) {
            running("Stepping into ...");
            link_.SimStepInto();
            host_.setState(Running);
        } else if (fromEntry) {
            // The board gets to its first line by running into a breakpoint at the entry. Waiting
            // in ReadyAtEntry instead of Running marks the stop as the session's first.
            link_.BoardPlaceBreakpoint(entry());
            if (link_.BoardHostMode() && boardRuns(ReadyAtEntry, [&] { return link_.BoardRun(entry()); }) &&
                host_.state() == ReadyAtEntry)
                host_.setStatus("Stepping into ...");
        } else if (!boardRuns(Running, [&] { return link_.BoardSingleStep(); })) {
            host_.setErrorStatus(BoardNotRespondingText);
            // Back to Paused or BreakRequested, so the step can be tried again from the same
            // place.
            host_.setState(state);
        }
        break;
    case RunCommand::StepOver:
    case RunCommand::StepOut:
        // Stepping over and out exist for the simulator alone; on a board the command ends without
        // touching state or views.
        if (!sim)
            return;
        if (fromEntry) {
            link_.SimSetPC(entry(), 1);
        } else {
            const bool over = command == RunCommand::StepOver;
            running(over ? "Stepping over ..." : "Stepping out ...");
            if (over)
                link_.SimStepOver();
            else
                link_.SimStepOut();
            host_.setState(Running);
        }
        break;
    }
    host_.markViewsStale();
}

bool DebugSessionControl::cursorChecks(const CursorRequest &request)
{
    if (!host_.fileDownloaded()) {
        FormatMessageBox(MB_ICONERROR, "%s", NoFileDownloadedText);
        return false;
    }
    // An edited source is refused only when it holds a breakpoint; other edits pass, and the map
    // decides about the line.
    if (request.modified && request.holdsBreakpoint) {
        host_.forgetDownload();
        host_.clearExecutionLine();
        FormatMessageBox(MB_ICONERROR, "%s", SourceModifiedText);
        return false;
    }
    if (request.foreignProject) {
        FormatMessageBox(MB_ICONEXCLAMATION, "%s\r\ndoes not belong to\r\n\t%s", request.path.c_str(),
                         request.foreignProject->c_str());
        return false;
    }
    return true;
}

void DebugSessionControl::RunToCursor(const CursorRequest &request)
{
    if (host_.state() == Busy) {
        platform::beep(platform::IconKind::Error);
        return;
    }
    if (!cursorChecks(request))
        return;
    std::uint32_t address = 0;
    std::string path = request.path;
    // Looked up before the session starts, so a line without code does not start one.
    if (!LookupAddressByLine(host_.session().mapPath, address, request.line, path)) {
        FormatMessageBox(MB_ICONEXCLAMATION, "There is no corresponding code line for this address");
        platform::beep(platform::IconKind::Warning);
        return;
    }
    const auto target = static_cast<std::uint16_t>(address);
    if (host_.state() == NoSession && !StartDebugSession())
        return;
    const int state = host_.state();
    if (!readyOrPaused(state))
        return;
    if (simulator()) {
        running("Running to cursor ...");
        // Needs no program counter here: after a start it already stands at the entry, otherwise
        // at the pause.
        link_.SimRunToAddress(target);
        host_.setState(Running);
    } else if (state == ReadyAtEntry) {
        // The breakpoint has to be in place before the run, or the program would pass the line. If
        // either call fails the state is still ReadyAtEntry.
        if (!link_.BoardPlaceBreakpoint(target) || !link_.BoardHostMode())
            return;
        if (!boardRuns(Running, [&] { return link_.BoardRun(entry()); })) {
            host_.setState(ReadyAtEntry);
            return;
        }
        // A stop handled during the call has already written its own status, which must not be
        // covered.
        if (host_.state() == Running)
            host_.setStatus("Running to cursor ...");
    } else if (!boardRuns(Running, [&] { return link_.BoardNewBreakpoint(target); })) {
        host_.setErrorStatus(BoardNotRespondingText);
    }
    host_.markViewsStale();
}

void DebugSessionControl::ToggleBreakpoint(const CursorRequest &request)
{
    if (host_.state() == Busy) {
        platform::beep(platform::IconKind::Error);
        return;
    }
    if (!cursorChecks(request))
        return;
    // On a board the checks still report, but no user breakpoint is toggled.
    if (simulator())
        host_.toggleBreakpointAtLine(request.path, request.line);
}

void DebugSessionControl::BreakExecution()
{
    if (host_.state() == Busy) {
        platform::beep(platform::IconKind::Error);
        return;
    }
    if (simulator()) {
        host_.clearExecutionLine();
        host_.setStatus("Breaking execution");
        link_.SimStop();
    }
    // Together with BreakRequested this ends the stepping through external code: the next stop
    // report there posts no further step.
    host_.session().skipping = false;
    host_.setState(BreakRequested);
    ShowNextStatement();
}

// The chip is reset and waits at the entry: the last stop is no longer
// where it stands, so no line keeps the execution mark and the status says
// "Ready", not where the program once paused; the lists show the chip after
// the reset.
void DebugSessionControl::StopDebugging()
{
    const int target = host_.target();
    bool reset = false;
    if (target == 0) {
        host_.clearExecutionLine();
        host_.setStatus("Resetting");
        link_.SimStop();
        link_.SimReset();
        host_.setState(ReadyAtEntry);
        reset = true;
    } else if (target == 1) {
        // The hard reset is tried only when the program reset fails, and the error appears only
        // when both do.
        reset = link_.BoardProgramReset() || link_.BoardHardReset();
        if (!reset)
            FormatMessageBox(MB_ICONERROR, "%s", BoardNotRespondingText);
    }
    resetDisplay();
    DebugSession &session = host_.session();
    // The entry replaces the last stop, so ShowNextStatement no longer leads back to the old line.
    session.stopPc = entry();
    session.stopFile.clear();
    session.stopLine = 0;
    // After a failed reset the lists keep what they show, as nothing new is known of the chip.
    if (reset) {
        host_.markViewsStale();
        host_.showViews();
    }
}

void DebugSessionControl::Restart()
{
    if (host_.state() == Busy) {
        platform::beep(platform::IconKind::Error);
        return;
    }
    StopDebugging();
    if (simulator())
        link_.SimSetPC(entry(), 0);
    else
        host_.postStepInto(100);
}

void DebugSessionControl::ShowNextStatement()
{
    DebugSession &session = host_.session();
    std::string paused;
    if (simulator()) {
        paused = pausedAtText(static_cast<std::uint16_t>(session.stopPc));
        host_.setStatus(paused);
    }
    // With a known line the mark is enough; the rest handles a stop outside the mapped sources.
    if (!session.stopFile.empty()) {
        host_.showExecutionLine(session.stopFile, session.stopLine);
        host_.markAllBreakpointLines();
        return;
    }
    platform::beep(platform::IconKind::None);
    host_.clearExecutionLine();
    if (!MapHasLineInformation(session.mapPath))
        if (const std::string note = noteNoLineInformation(); !note.empty())
            host_.setStatus(simulator() ? paused + " - " + note : "No source line: " + note);
}

std::string DebugSessionControl::pausedAtText(std::uint16_t address)
{
    // The address is padded to four digits: 0x2A shows as PC=0x002A.
    return platform::formatText("Paused at PC=0x%04X [%s]", static_cast<unsigned>(address),
                                Disassemble(address).c_str());
}

std::string DebugSessionControl::noteNoLineInformation()
{
    DebugSession &session = host_.session();
    // From the second call on the text is empty, which callers take as nothing to add.
    if (session.toldNoLineInformation)
        return {};
    session.toldNoLineInformation = true;
    host_.showOutputNote(NoLineInformationNote);
    return NoLineInformationStatus;
}

std::string DebugSessionControl::Disassemble(std::uint16_t address)
{
    // The first byte gives the instruction's length of one to three; operands not read stay 0. At
    // 0xFFFF nothing more is read, since the next address would leave the code space.
    std::uint8_t bytes[3] = {host_.codeByte(address), 0, 0};
    const int size = link_.SimInstructionSize(bytes[0]);
    for (int i = 1; i < size && i < 3 && address + i <= 0xFFFF; ++i)
        bytes[i] = host_.codeByte(static_cast<std::uint16_t>(address + i));
    return link_.SimDisassemble(address, bytes[0], bytes[1], bytes[2]);
}

void DebugSessionControl::OnTargetStopped(std::uintptr_t wParam)
{
    // A late report, after the session ended or while the program closes, must not bring the
    // display back.
    if (host_.closing() || host_.state() == NoSession)
        return;
    if (host_.state() == Busy) {
        platform::beep(platform::IconKind::Error);
        return;
    }
    // Kept because Busy overwrites it, and the cases below depend on what was going on before the
    // stop.
    const int saved = host_.state();
    DebugSession &session = host_.session();
    session.stopPc = static_cast<unsigned>(wParam);
    host_.setState(Busy);
    const auto address = static_cast<std::uint16_t>(wParam & 0xFFFF);

    int line = 0;
    std::string file;
    if (LookupLineByAddress(session.mapPath, address, line, file)) {
        session.stopFile = file;
        session.stopLine = line;
        host_.showExecutionLine(file, line);
    } else {
        // Cleared so that ShowNextStatement does not mark the line of an earlier stop.
        session.stopFile.clear();
        session.stopLine = 0;
        host_.clearExecutionLine();
    }
    // The board's breakpoint is spent; the user's stay.
    if (!simulator())
        host_.forgetBoardBreakpoint();
    // A stop with a line proves that the map has lines, so the map is asked only otherwise. The
    // stepping on below needs this: with no lines in the map it would find no source to end at.
    const bool lineInformation = !session.stopFile.empty() || MapHasLineInformation(session.mapPath);

    std::string text;
    std::optional<std::string> lineText;
    if (!session.stopFile.empty())
        lineText = host_.openSourceLineText(session.stopFile, session.stopLine);
    // Three outcomes: source text is shown as it is; a stop without text, away from the entry, is
    // stepped past when external code is skipped; any other stop shows its disassembled
    // instruction.
    if (lineText) {
        text =
            platform::formatText("Paused at PC=%04X: %s", static_cast<unsigned>(address), trimmed(*lineText).c_str());
    } else if (address != entry() && session.skipExternalCode && lineInformation) {
        if (saved == ReadyAtEntry || saved == BreakRequested) {
            // A Break (or the start) wins over the stepping on.
            session.skipping = false;
            host_.setState(saved);
            return;
        }
        session.skipping = true;
        // Paused is set before the waiting messages run, so a Break among them can change it. The
        // next step is posted only if the state is still Paused, and the stepping stays
        // interruptible.
        host_.setState(Paused);
        host_.runPendingMessages();
        if (host_.state() == Paused)
            host_.postStepInto(0);
        return;
    } else {
        text = pausedAtText(address);
        if (!lineInformation)
            if (const std::string note = noteNoLineInformation(); !note.empty())
                text += " - " + note;
    }
    // The first step of a session only shows where the program starts.
    if (saved == ReadyAtEntry && address == entry())
        text = std::string(AtEntryPointText) + ". " + text;
    host_.setStatus(text);
    host_.showViews();
    session.skipping = false;
    // Set last, so that commands arriving while the views are refreshed still find Busy.
    host_.setState(Paused);
}

}  // namespace plover51
