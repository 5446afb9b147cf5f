/*
 * Stands in for the IDE when a debug session is tested without windows. A test sets the public
 * fields that the getters answer from, runs the session, and then checks what the session's calls
 * left in the other fields. Status texts, errors, notes and step delays are kept in the order they
 * came, while the execution mark keeps just its latest place.
 */
#pragma once
// The IDE around a debug session as a test sees it: the state word, the
// session's fields and what the session showed, kept for the checks.

#include "plover51/debug/debug_session.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace debugtest {

using plover51::DebugSession;

class RecordingHost : public plover51::SessionHost {
public:
    int targetValue = 0;
    int stateValue = 0;
    DebugSession sessionValue;
    bool downloaded = true;
    bool modifiedAtMark = false;
    std::optional<int> entry = 0x100;
    std::vector<std::string> status;
    std::vector<std::string> errors;
    std::string markFile;
    // -1 with an empty file means that no execution line is marked, the state clearExecutionLine
    // returns to.
    int markLine = -1;
    int forgottenBoardBreakpoints = 0;
    std::vector<std::string> outputNotes;
    int staleMarks = 0;
    int shows = 0;
    std::vector<int> postedSteps;
    // The lines of each open file by path; a path that is absent counts as a file not open.
    std::map<std::string, std::vector<std::string>> openSources;
    std::map<std::uint16_t, std::uint8_t> code;
    // Work a test wants done at the moment the session lets messages run, such as a change of
    // state in the middle of a call.
    std::function<void()> pending;
    // An int, so that -1 for "not set" lies outside the 16-bit addresses the session can pass.
    int applicationEntry = -1;

    bool closing() override { return false; }
    int target() override { return targetValue; }
    int state() override { return stateValue; }
    void setState(int s) override { stateValue = s; }
    DebugSession &session() override { return sessionValue; }
    bool fileDownloaded() override { return downloaded; }
    void forgetDownload() override { downloaded = false; }
    void setApplicationEntry(std::uint16_t e) override { applicationEntry = e; }
    bool activeSourceModifiedAtMark() override { return modifiedAtMark; }
    std::optional<int> entryOption() override { return entry; }
    void setStatus(const std::string &t) override { status.push_back(t); }
    void setErrorStatus(const std::string &t) override { errors.push_back(t); }
    void showOutputNote(const std::string &t) override { outputNotes.push_back(t); }
    void showExecutionLine(const std::string &p, int l) override
    {
        markFile = p;
        markLine = l;
    }
    void clearExecutionLine() override
    {
        markFile.clear();
        markLine = -1;
    }
    std::optional<std::string> openSourceLineText(const std::string &p, int l) override
    {
        auto it = openSources.find(p);
        // Line numbers start at 1 and the vector at 0. With three lines, 1 to 3 are answered from
        // indexes 0 to 2, and 0 or 4 gives nullopt.
        if (it == openSources.end() || l < 1 || l > static_cast<int>(it->second.size()))
            return std::nullopt;
        return it->second[l - 1];
    }
    void forgetBoardBreakpoint() override { ++forgottenBoardBreakpoints; }
    void markAllBreakpointLines() override {}
    bool toggleBreakpointAtLine(const std::string &, int) override { return true; }
    void markViewsStale() override { ++staleMarks; }
    void showViews() override { ++shows; }
    // Looks before indexing, because operator[] on a map would add an entry for each address asked
    // about.
    std::uint8_t codeByte(std::uint16_t a) override { return code.count(a) ? code[a] : 0; }
    void runPendingMessages() override
    {
        // Calling an empty std::function throws, so a test that sets no work gets a call that does
        // nothing.
        if (pending)
            pending();
    }
    // The step is noted and not run; a test that wants it to happen must take it from here itself.
    void postStepInto(int delayMs) override { postedSteps.push_back(delayMs); }
};

}  // namespace debugtest
