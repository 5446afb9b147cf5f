// The debug session on the real simulated chip and on the real test board
// behind a pseudo-terminal: a session started at the entry, steps and runs
// answered by stop reports at the program's source lines.
#include "plover51/debug/breakpoints.h"
#include "plover51/debug/target_link.h"
#include "recording_host.h"
#include "target_fixture.h"

#include "platform/prompter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

using namespace plover51;
using namespace debugtest;

namespace {

// Addresses: line 2 0000H, 3 0003H, 4 0005H, 5 0007H, 6 0009H, 7 000AH.
const char *const kLiveProgram = "\torg\t0\n"
                                 "start:\tmov\tsp,#60h\n"
                                 "\tmov\ta,#1\n"
                                 "loop:\tacall\tbump\n"
                                 "\tsjmp\tloop\n"
                                 "bump:\tinc\ta\n"
                                 "\tret\n"
                                 "\tend\n";

// Code bytes from the chip, the breakpoint list the real one.
class LiveHost : public RecordingHost {
public:
    std::uint8_t codeByte(std::uint16_t address) override { return VIREO8031_GetCodeMem(address); }
    // The pointer is not owned and is null until Session's constructor sets it, so a LiveHost must
    // not take this call on its own.
    void forgetBoardBreakpoint() override { breakpoints->ForgetBoardBreakpoint(); }
    Breakpoints *breakpoints = nullptr;
};

std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

// The session, its breakpoints and the link over a fixture's target.
struct Session {
    // The callbacks capture this and read host and list only when called, so a map path set later
    // by open() is still seen. They also tie the object to its address: a copied or moved Session
    // would leave them pointing at the old one.
    explicit Session(TargetState &state, bool simulator)
        : breakpoints(BreakpointContext{
              DebugTarget{[] { return false; }, [simulator] { return simulator; }, [this] { return host.stateValue; },
                          [&state](const std::string &text) { state.errors.push_back(text); }},
              [this]() -> BreakpointList & { return list; }, [this] { return host.sessionValue.mapPath; }, nullptr})
    {
        host.breakpoints = &breakpoints;
        // The target value must agree with the simulator flag given to the breakpoints: 0 for the
        // simulator, 1 for the board. The entry 0 matches the "org 0" of the programs loaded here.
        host.targetValue = simulator ? 0 : 1;
        host.entry = 0;
    }
    // Call it before StartDebugSession, with the base path that load() returned. The source is
    // registered under base + ".asm", the same name the tests use for breakpoints and the caret.
    void open(const std::string &base)
    {
        host.sessionValue.mapPath = base + ".map";
        host.openSources[base + ".asm"] = lines(kLiveProgram);
    }

    // The order of the members matters: link is built over breakpoints, and control over host and
    // link, so each must come after what it refers to. Destruction runs the other way, control
    // first.
    LiveHost host;
    BreakpointList list;
    Breakpoints breakpoints;
    LiveTargetLink link{breakpoints};
    DebugSessionControl control{host, link};
};

class SessionOnSimulatorTest : public SimulatorTest {
protected:
    // Waits for the next stop report and hands it to the session: the
    // status it showed.
    std::string stopped()
    {
        // The router's list of reports keeps growing, so the count already handled is also the
        // index of the next one. After two stops, handled is 2: the wait is for a third report,
        // and reports[2] is delivered.
        const std::size_t before = handled;
        EXPECT_TRUE(router.waitForPosted(kStopped, before + 1, kPatience)) << "no stop report";
        // Handled, so the next command does not withdraw it.
        platform::pumpMessages();
        const auto reports = router.posted(kStopped);
        if (reports.size() <= before)
            return {};
        // Counts everything posted so far, so if several reports came in, the oldest new one is
        // delivered and the others are skipped by the next call.
        handled = reports.size();
        // Cleared first, so that the text returned can only come from this stop; an empty string
        // means the stop showed no status.
        s.host.status.clear();
        s.control.OnTargetStopped(reports[before].wParam);
        return s.host.status.empty() ? std::string() : s.host.status.back();
    }
    int line() const { return s.host.markLine; }

    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter prompts{prompter};
    // The fixture itself is the TargetState, so error texts from the breakpoints land in its own
    // errors list. The session comes after the prompter, which therefore outlives it.
    Session s{*this, true};
    std::size_t handled = 0;
};

TEST_F(SessionOnSimulatorTest, StepsAndRunsStopAtTheirSourceLines)
{
    const std::string base = load(kLiveProgram);
    s.open(base);
    ASSERT_TRUE(s.control.StartDebugSession());
    EXPECT_EQ(s.host.stateValue, 1);

    s.control.Run(RunCommand::StepInto);
    EXPECT_EQ(stopped(), "At entry point. Paused at PC=0000: start:\tmov\tsp,#60h");
    EXPECT_EQ(s.host.markFile, base + ".asm");
    EXPECT_EQ(line(), 2);
    // The path: mov sp to 3, mov a to 4, over the acall to 5, sjmp back to 4, into bump at 6, and
    // out of it to 5, the line after the call.
    const struct {
        RunCommand command;
        int line;
    } steps[] = {
        {RunCommand::StepInto, 3}, {RunCommand::StepInto, 4}, {RunCommand::StepOver, 5},
        {RunCommand::StepInto, 4}, {RunCommand::StepInto, 6}, {RunCommand::StepOut, 5},
    };
    for (const auto &step : steps) {
        s.control.Run(step.command);
        // The session learns of a stop only when stopped() hands it the report, so the state is
        // still 4, running, even if the chip has already halted. After the report it is 2, paused.
        EXPECT_EQ(s.host.stateValue, 4);
        stopped();
        EXPECT_EQ(line(), step.line);
        EXPECT_EQ(s.host.stateValue, 2);
    }

    ASSERT_TRUE(s.breakpoints.SetBreakpointAtLine(base + ".asm", 7));
    s.control.Run(RunCommand::RunToBreakpoint);
    EXPECT_EQ(stopped(), "Paused at PC=000A: ret");
    EXPECT_EQ(line(), 7);
}

TEST_F(SessionOnSimulatorTest, RunToBreakpointFromTheEntryIsAnsweredOnce)
{
    const std::string base = load(kLiveProgram);
    s.open(base);
    ASSERT_TRUE(s.control.StartDebugSession());
    ASSERT_TRUE(s.breakpoints.SetBreakpointAtLine(base + ".asm", 6));
    s.control.Run(RunCommand::RunToBreakpoint);
    stopped();
    EXPECT_EQ(line(), 6);
    // A second report would come from the first of the two runs.
    const auto quiet = std::chrono::steady_clock::now() + 300ms;
    // Messages are pumped during the whole wait, so a late report would be recorded. The count
    // checked afterwards includes the one stop already handled.
    while (std::chrono::steady_clock::now() < quiet) {
        platform::pumpMessages();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(router.posted(kStopped).size(), 1u);
}

// The real link with time between the calls, as a busy machine leaves it:
// each call reaches the chip's thread before the next is made.
class UnhurriedLink : public TargetLink {
public:
    // Holds a reference only, so the wrapped link must outlive this one.
    explicit UnhurriedLink(TargetLink &link) : link_(link) {}
    // The comma operator finishes the pause before the call is passed on. Calls that drive the
    // simulated chip are delayed this way; the instruction size, the disassembly and the board's
    // calls go straight through.
    void SimSetPC(std::uint16_t a, int flag) override { pause(), link_.SimSetPC(a, flag); }
    void SimStepInto() override { pause(), link_.SimStepInto(); }
    void SimStepOver() override { pause(), link_.SimStepOver(); }
    void SimStepOut() override { pause(), link_.SimStepOut(); }
    void SimRunToBreakpoint() override { pause(), link_.SimRunToBreakpoint(); }
    void SimRunSkipBreakpoints() override { pause(), link_.SimRunSkipBreakpoints(); }
    void SimRunToAddress(std::uint16_t a) override { pause(), link_.SimRunToAddress(a); }
    void SimStop() override { pause(), link_.SimStop(); }
    void SimReset() override { pause(), link_.SimReset(); }
    int SimInstructionSize(std::uint8_t opcode) override { return link_.SimInstructionSize(opcode); }
    std::string SimDisassemble(std::uint16_t a, std::uint8_t op, std::uint8_t b1, std::uint8_t b2) override
    {
        return link_.SimDisassemble(a, op, b1, b2);
    }
    bool BoardHostMode() override { return link_.BoardHostMode(); }
    bool BoardRun(std::uint16_t entry) override { return link_.BoardRun(entry); }
    bool BoardContinue() override { return link_.BoardContinue(); }
    bool BoardSingleStep() override { return link_.BoardSingleStep(); }
    bool BoardNewBreakpoint(std::uint16_t a) override { return link_.BoardNewBreakpoint(a); }
    bool BoardProgramReset() override { return link_.BoardProgramReset(); }
    bool BoardHardReset() override { return link_.BoardHardReset(); }
    bool BoardPlaceBreakpoint(std::uint16_t a) override { return link_.BoardPlaceBreakpoint(a); }

private:
    static void pause() { std::this_thread::sleep_for(50ms); }
    TargetLink &link_;
};

// The first run from the entry stops where the program first meets a
// breakpoint, however late its second call reaches the chip.
TEST_F(SessionOnSimulatorTest, RunToBreakpointFromTheEntryStopsAtTheFirstBreakpointMet)
{
    const std::string base = load(kLiveProgram);
    s.open(base);
    UnhurriedLink unhurried(s.link);
    // A second control over the same host and breakpoints, but with the slow link. The fixture's
    // stopped() reports to s.control, so this test waits for the report and delivers it by hand.
    DebugSessionControl control(s.host, unhurried);
    ASSERT_TRUE(control.StartDebugSession());
    ASSERT_TRUE(s.breakpoints.SetBreakpointAtLine(base + ".asm", 6));
    control.Run(RunCommand::RunToBreakpoint);
    ASSERT_TRUE(router.waitForPosted(kStopped, 1, kPatience));
    platform::pumpMessages();
    control.OnTargetStopped(router.posted(kStopped).back().wParam);
    EXPECT_EQ(s.host.markLine, 6);
    // SFR E0H is the accumulator. The program loads 1 and the stop comes before inc a, so 1 proves
    // the first pass; a stop on the second pass would read 2.
    EXPECT_EQ(VIREO8031_GetSFR(0xE0), 1) << "the first call of bump, with A as the program set it";
}

TEST_F(SessionOnSimulatorTest, BreakHaltsAnEndlessLoopAndStopReturnsToTheEntry)
{
    // No source text is registered with the host here, only the map path, which is enough to find
    // the marked line.
    const std::string base = load("\torg\t0\nspin:\tinc\ta\n\tsjmp\tspin\n\tend\n");
    s.host.sessionValue.mapPath = base + ".map";
    ASSERT_TRUE(s.control.StartDebugSession());
    s.control.Run(RunCommand::RunSkipBreakpoints);
    s.control.BreakExecution();
    // A break is only a request: the state is 8 until the stop report is handled, then 2.
    EXPECT_EQ(s.host.stateValue, 8);
    stopped();
    EXPECT_EQ(s.host.stateValue, 2);
    // The halt can fall on either instruction of the loop, so both lines are accepted.
    EXPECT_TRUE(line() == 2 || line() == 3) << line();

    s.control.StopDebugging();
    EXPECT_EQ(s.host.stateValue, 1);
    EXPECT_EQ(s.host.status.back(), "Ready");
    EXPECT_EQ(line(), -1);
}

TEST_F(SessionOnSimulatorTest, RunToCursorStopsAtTheCaretLine)
{
    const std::string base = load(kLiveProgram);
    s.open(base);
    ASSERT_TRUE(s.control.StartDebugSession());
    s.control.RunToCursor(CursorRequest{base + ".asm", 6, false, false, std::nullopt});
    EXPECT_EQ(stopped(), "Paused at PC=0009: bump:\tinc\ta");
}

class SessionOnBoardTest : public BoardTest {
protected:
    // Works like the simulator's version, with the same index into the growing list, but pumps
    // messages throughout the wait instead of once after it.
    std::string stopped()
    {
        const std::size_t before = handled;
        const auto end = std::chrono::steady_clock::now() + kPatience;
        while (router.posted(kStopped).size() <= before && std::chrono::steady_clock::now() < end) {
            platform::pumpMessages();
            std::this_thread::sleep_for(1ms);
        }
        const auto reports = router.posted(kStopped);
        EXPECT_GT(reports.size(), before) << "no stop report";
        // The failed expectation above does not end the function, so this return keeps the index
        // below within the list.
        if (reports.size() <= before)
            return {};
        handled = reports.size();
        s.host.status.clear();
        s.control.OnTargetStopped(reports[before].wParam);
        return s.host.status.empty() ? std::string() : s.host.status.back();
    }

    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter prompts{prompter};
    Session s{*this, false};
    std::size_t handled = 0;
};

TEST_F(SessionOnBoardTest, StepsAndRunToCursorStopAtTheirSourceLines)
{
    const std::string base = load(kLiveProgram);
    s.open(base);
    ASSERT_TRUE(s.control.StartDebugSession());
    EXPECT_EQ(s.host.stateValue, 1);

    s.control.Run(RunCommand::StepInto);
    EXPECT_EQ(stopped(), "At entry point. Paused at PC=0000: start:\tmov\tsp,#60h");
    EXPECT_EQ(s.host.markLine, 2);
    // Bringing the board to its entry uses a breakpoint of the session's own, which must not show
    // up in the user's list.
    EXPECT_TRUE(s.list.empty());

    s.control.Run(RunCommand::StepInto);
    stopped();
    EXPECT_EQ(s.host.markLine, 3);

    // From 0003H the board runs mov a and the acall, and halts at 0009H before inc a.
    s.control.RunToCursor(CursorRequest{base + ".asm", 6, false, false, std::nullopt});
    EXPECT_EQ(s.host.stateValue, 4);
    EXPECT_EQ(stopped(), "Paused at PC=0009: bump:\tinc\ta");

    s.control.StopDebugging();
    EXPECT_EQ(s.host.stateValue, 1);
    EXPECT_TRUE(errors.empty());
}

// A breakpoint that already sits where a step or a run to the cursor puts
// its own stays: the program stops there.
TEST_F(SessionOnBoardTest, ABreakpointAlreadyAtTheTargetIsKept)
{
    const std::string base = load(kLiveProgram);
    s.open(base);
    ASSERT_TRUE(s.control.StartDebugSession());
    // Set at the very address where the first step places its own breakpoint, so the two coincide
    // at 0000H.
    ASSERT_TRUE(s.breakpoints.ToggleBreakpointAtAddress(0));
    s.control.Run(RunCommand::StepInto);
    EXPECT_EQ(stopped(), "At entry point. Paused at PC=0000: start:\tmov\tsp,#60h");

    s.control.StopDebugging();
    ASSERT_EQ(s.host.stateValue, 1);
    ASSERT_TRUE(s.breakpoints.ToggleBreakpointAtAddress(9));
    s.control.RunToCursor(CursorRequest{base + ".asm", 6, false, false, std::nullopt});
    EXPECT_EQ(stopped(), "Paused at PC=0009: bump:\tinc\ta");
}

}  // namespace
