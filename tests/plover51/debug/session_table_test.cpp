// The debug session's commands per state and target against a recording
// stand-in of the simulator and board layers: the calls made and the state
// reached, then the stop report with its lookups and texts.
#include "recording_host.h"

#include "platform/prompter.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace plover51;
using debugtest::RecordingHost;

namespace {

std::string hex4(unsigned value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
    return text;
}

class RecordingLink : public TargetLink {
public:
    std::vector<std::string> calls;
    std::set<std::string> boardFails;  // board calls that get no answer
    // Runs inside a board call whose name it is given, as the window
    // messages that a board call's wait lets run.
    std::function<void(const std::string &call)> whileWaiting;

    void SimSetPC(std::uint16_t a, int flag) override
    {
        calls.push_back("SetPC " + hex4(a) + "," + std::to_string(flag));
    }
    void SimStepInto() override { calls.push_back("StepInto"); }
    void SimStepOver() override { calls.push_back("StepOver"); }
    void SimStepOut() override { calls.push_back("StepOut"); }
    void SimRunToBreakpoint() override { calls.push_back("RunToBreakpoint"); }
    void SimRunSkipBreakpoints() override { calls.push_back("RunSkipBreakpoints"); }
    void SimRunToAddress(std::uint16_t a) override { calls.push_back("RunToAddress " + hex4(a)); }
    void SimStop() override { calls.push_back("Stop"); }
    void SimReset() override { calls.push_back("Reset"); }
    int SimInstructionSize(std::uint8_t opcode) override { return opcode == 0x02 ? 3 : opcode == 0x80 ? 2 : 1; }
    std::string SimDisassemble(std::uint16_t, std::uint8_t op, std::uint8_t b1, std::uint8_t b2) override
    {
        char text[16];
        std::snprintf(text, sizeof text, "op %02X%02X%02X", op, b1, b2);
        return text;
    }

    bool BoardHostMode() override { return board("HostMode"); }
    bool BoardRun(std::uint16_t a) override { return board("Run " + hex4(a)); }
    bool BoardContinue() override { return board("BpContinue"); }
    bool BoardSingleStep() override { return board("BpSingleStep"); }
    bool BoardNewBreakpoint(std::uint16_t a) override { return board("BpNewBP " + hex4(a)); }
    bool BoardProgramReset() override { return board("BpProgramReset"); }
    bool BoardHardReset() override { return board("ProgramReset"); }
    bool BoardPlaceBreakpoint(std::uint16_t a) override { return board("PlaceBP " + hex4(a)); }

private:
    bool board(const std::string &call)
    {
        calls.push_back(call);
        if (whileWaiting)
            whileWaiting(call);
        return boardFails.count(call.substr(0, call.find(' '))) == 0;
    }
};

enum Cmd { RunBp, RunSkip, StepIn, StepOv, StepOt, Cursor, Break, Stop, Again };

const char *name(Cmd c)
{
    static const char *names[] = {"RunToBreakpoint", "RunSkip", "StepInto", "StepOver", "StepOut",
                                  "RunToCursor",     "Break",   "Stop",     "Restart"};
    return names[c];
}

struct Row {
    Cmd command;
    int state;
    int target;
    const char *calls;  // joined by "; "
    int newState;
    const char *boardFails = "";  // a board call that gets no answer
};

// The cursor line maps to 0123H; the entry is 0100H.
const Row Table[] = {
    // Run to Breakpoint: the simulator only.
    {RunBp, 1, 0, "SetPC 0100,0; RunToBreakpoint", 4},
    {RunBp, 2, 0, "RunToBreakpoint", 4},
    {RunBp, 8, 0, "RunToBreakpoint", 4},
    {RunBp, 4, 0, "", 4},
    {RunBp, 32, 0, "", 32},
    {RunBp, 2, 1, "", 2},
    // Run Skip Breakpoints.
    {RunSkip, 1, 0, "RunSkipBreakpoints", 4},
    {RunSkip, 2, 0, "RunSkipBreakpoints", 4},
    {RunSkip, 1, 1, "Run 0100", 4},
    {RunSkip, 1, 1, "Run 0100", 1, "Run"},
    {RunSkip, 1, 2, "Run 0100", 4},
    {RunSkip, 2, 1, "BpContinue", 4},
    {RunSkip, 8, 1, "BpContinue", 1, "BpContinue"},
    // Step Into: from the entry the first step shows the entry.
    {StepIn, 1, 0, "SetPC 0100,1", 1},
    {StepIn, 2, 0, "StepInto", 4},
    {StepIn, 8, 0, "StepInto", 4},
    {StepIn, 1, 1, "PlaceBP 0100; HostMode; Run 0100", 1},
    {StepIn, 2, 1, "BpSingleStep", 4},
    {StepIn, 2, 1, "BpSingleStep", 2, "BpSingleStep"},
    {StepIn, 32, 1, "", 32},
    // Step Over and Step Out: the simulator only.
    {StepOv, 1, 0, "SetPC 0100,1", 1},
    {StepOv, 2, 0, "StepOver", 4},
    {StepOt, 1, 0, "SetPC 0100,1", 1},
    {StepOt, 8, 0, "StepOut", 4},
    {StepOv, 2, 1, "", 2},
    {StepOt, 2, 1, "", 2},
    // Run to Cursor.
    {Cursor, 1, 0, "RunToAddress 0123", 4},
    {Cursor, 2, 0, "RunToAddress 0123", 4},
    {Cursor, 1, 1, "PlaceBP 0123; HostMode; Run 0100", 4},
    {Cursor, 1, 1, "PlaceBP 0123; HostMode", 1, "HostMode"},
    {Cursor, 1, 2, "PlaceBP 0123; HostMode; Run 0100", 4},
    {Cursor, 8, 1, "BpNewBP 0123", 4},
    {Cursor, 4, 0, "", 4},
    {Cursor, 32, 0, "", 32},
    // Break: only the simulator is told.
    {Break, 4, 0, "Stop", 8},
    {Break, 2, 0, "Stop", 8},
    {Break, 4, 1, "", 8},
    {Break, 32, 0, "", 32},
    // Stop Debugging and Restart.
    {Stop, 4, 0, "Stop; Reset", 1},
    {Stop, 2, 1, "BpProgramReset", 1},
    {Stop, 2, 1, "BpProgramReset; ProgramReset", 1, "BpProgramReset"},
    {Stop, 2, 2, "", 1},
    {Again, 2, 0, "Stop; Reset; SetPC 0100,0", 1},
    {Again, 4, 1, "BpProgramReset", 1},
    {Again, 32, 0, "", 32},
};

class SessionTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.sessionValue.entryAddress = 0x100;
        host.sessionValue.mapPath = scratch.write("p.map", "#main.asm\n0100 3\n0123 7\n0130 9\n#lib.asm\n0200 2\n");
    }
    void give(Cmd c)
    {
        switch (c) {
        case RunBp: control.Run(RunCommand::RunToBreakpoint); break;
        case RunSkip: control.Run(RunCommand::RunSkipBreakpoints); break;
        case StepIn: control.Run(RunCommand::StepInto); break;
        case StepOv: control.Run(RunCommand::StepOver); break;
        case StepOt: control.Run(RunCommand::StepOut); break;
        case Cursor: control.RunToCursor(CursorRequest{scratch / "main.asm", 7, false, false, std::nullopt}); break;
        case Break: control.BreakExecution(); break;
        case Stop: control.StopDebugging(); break;
        case Again: control.Restart(); break;
        }
    }
    std::string calls() const
    {
        std::string joined;
        for (const std::string &c : link.calls)
            joined += (joined.empty() ? "" : "; ") + c;
        return joined;
    }

    suite_test::ScratchDir scratch;
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter prompts{prompter};
    RecordingHost host;
    RecordingLink link;
    DebugSessionControl control{host, link};
};

TEST_F(SessionTableTest, EachCommandMakesItsCallsAndReachesItsState)
{
    for (const Row &row : Table) {
        link.calls.clear();
        link.boardFails.clear();
        if (*row.boardFails)
            link.boardFails.insert(row.boardFails);
        host.stateValue = row.state;
        host.targetValue = row.target;
        give(row.command);
        const std::string where = std::string(name(row.command)) + " state " + std::to_string(row.state) + " target " +
            std::to_string(row.target) + (*row.boardFails ? std::string(" failing ") + row.boardFails : "");
        EXPECT_EQ(calls(), row.calls) << where;
        EXPECT_EQ(host.stateValue, row.newState) << where;
    }
}

TEST_F(SessionTableTest, ABoardThatDoesNotAnswerIsShownInRed)
{
    host.targetValue = 1;
    host.stateValue = 2;
    link.boardFails = {"BpContinue"};
    control.Run(RunCommand::RunSkipBreakpoints);
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], "Board not responding. Press RESET and try again");

    link.boardFails = {"BpProgramReset", "ProgramReset"};
    control.StopDebugging();
    EXPECT_EQ(prompter.messageTexts(), std::vector<std::string>{"Board not responding. Press RESET and try again"});
}

TEST_F(SessionTableTest, StartAtTheEntryOfTheOptionsOrTheTypedOne)
{
    struct Case {
        std::optional<int> option;
        std::optional<std::string> typed;  // none: Cancel
        bool started;
        int entry;
        std::vector<std::string> boxes;
    } cases[] = {
        {0x4000, std::nullopt, true, 0x4000, {}},
        {std::nullopt, std::string(" 1a0 "), true, 0x1A0, {}},
        {std::nullopt, std::nullopt, true, 0, {}},
        {std::nullopt, std::string("zz"), false, 0x100, {"Bad address"}},
    };
    for (const Case &c : cases) {
        host = RecordingHost{};
        host.sessionValue.entryAddress = 0x100;
        host.entry = c.option;
        prompter.clear();
        link.calls.clear();
        if (!c.option)
            prompter.answerInput(c.typed);
        EXPECT_EQ(control.StartDebugSession(), c.started);
        EXPECT_EQ(prompter.messageTexts(), c.boxes);
        EXPECT_EQ(host.sessionValue.entryAddress, c.entry);
        if (!c.option) {
            ASSERT_FALSE(prompter.asked().empty());
            EXPECT_EQ(prompter.asked()[0].text, "Run address (Hex):");
            EXPECT_EQ(prompter.asked()[0].value, "0");
        }
        if (c.started) {
            EXPECT_EQ(host.stateValue, 1);
            EXPECT_EQ(host.applicationEntry, c.entry);
            EXPECT_EQ(calls(), "Stop; Reset; SetPC " + hex4(c.entry) + ",0");
            EXPECT_GT(host.staleMarks, 0);
        } else {
            EXPECT_EQ(host.stateValue, 0);
        }
    }
    // Already going: nothing happens.
    host.stateValue = 2;
    link.calls.clear();
    EXPECT_TRUE(control.StartDebugSession());
    EXPECT_EQ(calls(), "");
}

TEST_F(SessionTableTest, AStartIsRefusedWithoutADownloadOrAfterAnEdit)
{
    host.downloaded = false;
    EXPECT_FALSE(control.StartDebugSession());
    host.stateValue = 0;
    host.downloaded = true;
    host.modifiedAtMark = true;
    EXPECT_FALSE(control.StartDebugSession());
    EXPECT_FALSE(host.downloaded);
    EXPECT_EQ(prompter.messageTexts(),
              (std::vector<std::string>{"No file downloaded to board.\r\nAssemble, download and then try again",
                                        "Source modified.\r\nAssemble, download to board then try again"}));
    EXPECT_EQ(link.calls, std::vector<std::string>{});
    // The display is reset to the entry either way.
    EXPECT_EQ(host.stateValue, 1);
}

TEST_F(SessionTableTest, AFirstCommandStartsTheSession)
{
    control.Run(RunCommand::RunToBreakpoint);
    EXPECT_EQ(calls(), "Stop; Reset; SetPC 0100,0; SetPC 0100,0; RunToBreakpoint");
    EXPECT_EQ(host.stateValue, 4);
}

TEST_F(SessionTableTest, StopReportsShowTheSourceLineOrTheDisassembly)
{
    const std::string main = scratch / "main.asm";
    host.openSources[main] = {"", "", "start:\tmov a,#1", "", "", "", "  \tsjmp start   "};
    host.code = {{0x300, 0x02}, {0x301, 0x12}, {0x302, 0x34}, {0xFFFF, 0x02}};
    struct Case {
        unsigned pc;
        std::string text;
        std::string file;
        int line;
    } cases[] = {
        {0x10123, "Paused at PC=0123: sjmp start", main, 7},
        {0x0100, "Paused at PC=0100: start:\tmov a,#1", main, 3},
        // A line of a file that is not open, and no line at all.
        {0x0200, "Paused at PC=0x0200 [op 000000]", scratch / "lib.asm", 2},
        {0x0300, "Paused at PC=0x0300 [op 021234]", "", -1},
        // The last address: its opcode alone.
        {0xFFFF, "Paused at PC=0xFFFF [op 020000]", "", -1},
    };
    for (const Case &c : cases) {
        host.stateValue = 4;
        host.status.clear();
        control.OnTargetStopped(c.pc);
        ASSERT_EQ(host.status.size(), 1u) << c.text;
        EXPECT_EQ(host.status[0], c.text);
        EXPECT_EQ(host.markFile, c.file) << c.text;
        EXPECT_EQ(host.markLine, c.line) << c.text;
        EXPECT_EQ(host.stateValue, 2);
        EXPECT_EQ(host.sessionValue.stopPc, c.pc);
    }
    EXPECT_EQ(host.shows, 5);
}

// The board may report the stop before the call that let the program run
// has returned: the session ends up paused there, not running.
TEST_F(SessionTableTest, ABoardStopReportedWhileTheCallWaitsIsKept)
{
    const struct {
        Cmd command;
        int state;
        const char *runningCall;
    } cases[] = {
        {RunSkip, 1, "Run"},         {RunSkip, 2, "BpContinue"}, {StepIn, 1, "Run"},
        {StepIn, 2, "BpSingleStep"}, {Cursor, 1, "Run"},         {Cursor, 2, "BpNewBP"},
    };
    host.targetValue = 1;
    for (const auto &c : cases) {
        host.stateValue = c.state;
        host.status.clear();
        link.calls.clear();
        link.whileWaiting = [&](const std::string &call) {
            if (call.rfind(c.runningCall, 0) == 0)
                control.OnTargetStopped(0x0300);
        };
        give(c.command);
        link.whileWaiting = nullptr;
        const std::string where = std::string(name(c.command)) + " state " + std::to_string(c.state);
        EXPECT_EQ(host.stateValue, Paused) << where;
        ASSERT_FALSE(host.status.empty()) << where;
        EXPECT_EQ(host.status.back().rfind("Paused at PC=0x0300", 0), 0u) << where << ": " << host.status.back();
    }
}

TEST_F(SessionTableTest, StopReportsAreIgnoredWithoutASessionAndBeepWhileBusy)
{
    for (int state : {0, 32}) {
        host.stateValue = state;
        control.OnTargetStopped(0x123);
        EXPECT_EQ(host.stateValue, state);
        EXPECT_TRUE(host.status.empty());
    }
}

// The board's own breakpoint is spent at a stop; nothing is sent, and the
// user's breakpoints are no business of the board.
TEST_F(SessionTableTest, ABoardStopForgetsOnlyTheBoardsBreakpoint)
{
    host.targetValue = 1;
    host.stateValue = 4;
    control.OnTargetStopped(0x123);
    EXPECT_EQ(host.forgottenBoardBreakpoints, 1);
    EXPECT_TRUE(link.calls.empty());
}

TEST_F(SessionTableTest, SkippingExternalCodeStepsOnSilentlyUntilALine)
{
    host.sessionValue.skipExternalCode = true;
    host.stateValue = 4;
    control.OnTargetStopped(0x300);
    EXPECT_TRUE(host.status.empty());
    EXPECT_TRUE(host.sessionValue.skipping);
    EXPECT_EQ(host.stateValue, 2);
    EXPECT_EQ(host.postedSteps, std::vector<int>{0});

    // A Break that came meanwhile wins: no step is posted.
    host.stateValue = 4;
    host.pending = [this] { control.BreakExecution(); };
    control.OnTargetStopped(0x300);
    EXPECT_EQ(host.postedSteps.size(), 1u);
    EXPECT_FALSE(host.sessionValue.skipping);

    // The next stop keeps the Break's state and shows nothing.
    host.pending = nullptr;
    host.status.clear();
    host.stateValue = 8;
    control.OnTargetStopped(0x300);
    EXPECT_EQ(host.stateValue, 8);
    EXPECT_TRUE(host.status.empty());

    // The entry itself is shown.
    host.stateValue = 4;
    control.OnTargetStopped(0x100);
    EXPECT_EQ(host.status, std::vector<std::string>{"Paused at PC=0x0100 [op 000000]"});
}

// Stop Debugging resets the chip: the line of the last stop loses its mark,
// the status no longer says where the program paused, and the lists show
// the chip after the reset. Show Next Statement does not bring it back.
TEST_F(SessionTableTest, StopDebuggingLeavesNoStopShown)
{
    host.openSources[scratch / "main.asm"] = {"", "", "start:", "", "", "", "loop:"};
    for (int target : {0, 1}) {
        host.targetValue = target;
        host.stateValue = 4;
        control.OnTargetStopped(0x123);
        ASSERT_EQ(host.markLine, 7);
        const int shows = host.shows;
        control.StopDebugging();
        EXPECT_EQ(host.stateValue, 1) << target;
        EXPECT_EQ(host.markLine, -1) << target;
        EXPECT_EQ(host.status.back(), "Ready") << target;
        EXPECT_EQ(host.shows, shows + 1) << target;
        control.ShowNextStatement();
        EXPECT_EQ(host.markLine, -1) << target;
    }
}

// The first step of a session only brings the program to its entry: the
// status says so, so the step is not taken for lost.
TEST_F(SessionTableTest, TheFirstStepSaysTheProgramIsAtItsEntry)
{
    host.openSources[scratch / "main.asm"] = {"", "", "start:\tmov a,#1"};
    host.stateValue = 1;
    control.OnTargetStopped(0x100);
    EXPECT_EQ(host.status.back(), "At entry point. Paused at PC=0100: start:\tmov a,#1");
    // Back at the entry later on, the program has run: no such words.
    host.stateValue = 4;
    control.OnTargetStopped(0x100);
    EXPECT_EQ(host.status.back(), "Paused at PC=0100: start:\tmov a,#1");
    // Stopped elsewhere from the entry (a run to a breakpoint).
    host.stateValue = 1;
    control.OnTargetStopped(0x123);
    EXPECT_EQ(host.status.back(), "Paused at PC=0x0123 [op 000000]");
}

// A program linked without debug information: no stop can be shown at a
// source line. The status and the output pane say so, and how to get the
// lines, once per session; skipping code without source would never end,
// so it does not start.
TEST_F(SessionTableTest, AProgramWithoutLineInformationSaysSoOncePerSession)
{
    host.sessionValue.mapPath = scratch.write("bare.map", "");
    host.sessionValue.skipExternalCode = true;
    host.code = {{0x300, 0x02}, {0x301, 0x12}, {0x302, 0x34}};
    const std::string told = "Paused at PC=0x0300 [op 021234] - no line information: turn on the linker option "
                             "\"Generate debug information\", then Build";
    host.stateValue = 4;
    control.OnTargetStopped(0x300);
    EXPECT_EQ(host.status, std::vector<std::string>{told});
    ASSERT_EQ(host.outputNotes.size(), 1u);
    EXPECT_NE(host.outputNotes[0].find("\"Generate debug information\""), std::string::npos);
    EXPECT_NE(host.outputNotes[0].find("then Build"), std::string::npos);
    EXPECT_TRUE(host.postedSteps.empty());
    EXPECT_EQ(host.stateValue, 2);

    host.stateValue = 4;
    control.OnTargetStopped(0x300);
    EXPECT_EQ(host.status.back(), "Paused at PC=0x0300 [op 021234]");
    control.ShowNextStatement();
    EXPECT_EQ(host.outputNotes.size(), 1u);

    // A new session tells again, here through Show Next Statement.
    host.stateValue = 0;
    ASSERT_TRUE(control.StartDebugSession());
    control.ShowNextStatement();
    EXPECT_EQ(host.outputNotes.size(), 2u);
    EXPECT_NE(host.status.back().find(" - no line information: "), std::string::npos) << host.status.back();
}

TEST_F(SessionTableTest, CursorCommandsRefuseForeignModifiedOrUnmappedLines)
{
    host.stateValue = 2;
    const std::string main = scratch / "main.asm";
    struct Case {
        CursorRequest request;
        bool downloaded;
        std::string box;
    } cases[] = {
        {{main, 7, false, false, std::nullopt},
         false,
         "No file downloaded to board.\r\nAssemble, download and then try again"},
        {{main, 7, true, true, std::nullopt}, true, "Source modified.\r\nAssemble, download to board then try again"},
        {{main, 7, false, false, std::string("/w/p.zpr")}, true, main + "\r\ndoes not belong to\r\n\t/w/p.zpr"},
        {{main, 5, false, false, std::nullopt}, true, "There is no corresponding code line for this address"},
    };
    for (const Case &c : cases) {
        prompter.clear();
        host.downloaded = c.downloaded;
        control.RunToCursor(c.request);
        EXPECT_EQ(prompter.messageTexts(), std::vector<std::string>{c.box});
        EXPECT_EQ(host.stateValue, 2);
    }
    EXPECT_TRUE(link.calls.empty());
}

}  // namespace
