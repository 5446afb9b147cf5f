/*
 * Checks the breakpoint operations against the simulator and against a simulated board. With the
 * simulator, a source line is turned into a code address through the map, kept in the user's list,
 * set in the simulator and marked in an open source view; the tests compare all of these after
 * each step. With the board there is a single breakpoint, held apart from that list. Marks stands
 * in for the source views and logs what it is told, so the order of the calls can be checked too.
 */
#include "plover51/debug/breakpoints.h"
#include "target_fixture.h"

#include "platform/prompter.h"
#include "tests/plover51/debug/counter_program.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace plover51;
using namespace debugtest;

namespace {

// The source views as the breakpoint operations see them; what they were
// told, in order, and where each mark stands now.
struct Marks : SourceMarks {
    std::set<std::string> open;
    std::vector<std::string> calls;
    std::map<int, int> lines;  // mark id: its line
    // Incremented before use, so the first mark gets 1 and 0 stays free to mean a breakpoint
    // without a mark.
    int lastId = 0;
    bool IsSourceOpen(const std::string &path) override { return open.count(path) != 0; }
    int ShowBreakpointLine(const std::string &, int line) override
    {
        calls.push_back("show " + std::to_string(line));
        lines[++lastId] = line;
        return lastId;
    }
    bool ClearBreakpointLine(const std::string &, int line, int id) override
    {
        // With an id the log shows where the mark stands now, which may differ from the line
        // passed; without one it shows the line passed. An id that is no longer in the map throws
        // here, so a stale id cannot pass unnoticed.
        calls.push_back("clear " + std::to_string(id != 0 ? lines.at(id) : line));
        lines.erase(id);
        return true;
    }
    int MarkedLine(const std::string &, int id) override { return lines.count(id) != 0 ? lines.at(id) : -1; }
    void ClearExecutionLine() override { calls.push_back("clear execution"); }
};

// Whether the simulator holds a breakpoint at the address, leaving it so.
bool simulatorHas(unsigned address)
{
    // A toggle that answers 0 has removed a breakpoint, so there was one. The second toggle undoes
    // the first, whichever way it went.
    const bool was = VIREO8031_ToggleBP(address) == 0;
    VIREO8031_ToggleBP(address);
    return was;
}

template <class Base> class BreakpointsTest : public Base {
protected:
    Breakpoints breakpointsFor(bool simulator)
    {
        // The map's path is worked out at each call, not now: the breakpoints member is built
        // before SetUp has loaded the program, while base is still empty. The list and the marks
        // belong to this base class, so they outlive the breakpoints that refer to them.
        return Breakpoints({this->target(simulator), [this]() -> BreakpointList & { return list; },
                            [this] { return base + ".map"; }, &marks});
    }
    std::string source() const { return base + ".asm"; }

    BreakpointList list;
    Marks marks;
    std::string base;
};

class SimulatorBreakpointsTest : public BreakpointsTest<SimulatorTest> {
protected:
    void SetUp() override
    {
        BreakpointsTest<SimulatorTest>::SetUp();
        base = load(test::CounterProgram);
    }
    Breakpoints breakpoints = breakpointsFor(true);
};

class BoardBreakpointsTest : public BreakpointsTest<BoardTest> {
protected:
    void SetUp() override
    {
        BreakpointsTest<BoardTest>::SetUp();
        base = load(test::CounterProgram);
    }
    std::optional<std::uint16_t> boardBreakpoint()
    {
        // Asks the board's monitor itself, so that a test can tell what the board holds from what
        // Breakpoints believes it holds.
        std::optional<std::uint16_t> address;
        board.inspect([&](testtools::BoardMonitor &m) { address = m.breakpoint(); });
        return address;
    }
    Breakpoints breakpoints = breakpointsFor(false);
};

}  // namespace

TEST_F(SimulatorBreakpointsTest, ToggleSetsTheLinesAddressAndRemovesIt)
{
    marks.open.insert(source());
    ASSERT_TRUE(breakpoints.ToggleBreakpointAtLine(source(), 6));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front()->codeAddress(), 0x0003u);
    EXPECT_EQ(answer(VIREO8031_RunToBreakpoint), 0x0003u);

    ASSERT_TRUE(breakpoints.ToggleBreakpointAtLine(source(), 4));
    EXPECT_EQ(breakpoints.FirstBreakpointLine(), 4) << "new breakpoints go to the head";
    EXPECT_EQ(breakpoints.FirstBreakpointFile(), source());

    // Another spelling of the same file finds the same breakpoint.
    std::string upper = source();
    for (char &c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The cast to unsigned char above is needed because toupper is undefined for negative values,
    // which a path with non-ASCII characters can give.
    EXPECT_TRUE(breakpoints.HasBreakpointInFile(upper));
    ASSERT_TRUE(breakpoints.ToggleBreakpointAtLine(upper, 6));
    EXPECT_FALSE(simulatorHas(0x0003));
    EXPECT_TRUE(simulatorHas(0x0002));
    EXPECT_EQ(marks.calls, (std::vector<std::string>{"show 6", "show 4", "clear 6"}));
}

TEST_F(SimulatorBreakpointsTest, ALineWithoutCodeIsRefused)
{
    // Takes the warning in place of a message box, which would wait for a user.
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter installed(prompter);
    EXPECT_FALSE(breakpoints.SetBreakpointAtLine(source(), 5));
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].caption, "PLOVER Warning");
    EXPECT_EQ(prompter.asked()[0].text, "There is no corresponding code line for this address");
}

TEST_F(SimulatorBreakpointsTest, ReapplySkipsLinesTheMapDoesNotList)
{
    // As loaded from a project: no addresses yet; and one left over in the
    // simulator from before.
    list.push_back(std::make_unique<CBreakpoint>(source(), 5));
    list.push_back(std::make_unique<CBreakpoint>(source(), 4));
    list.push_back(std::make_unique<CBreakpoint>(base + "/../other.asm", 3));
    VIREO8031_AddBP(0x0004);
    marks.open.insert(source());

    breakpoints.ReapplyBreakpointsToSimulator();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->codeAddress(), std::nullopt);
    EXPECT_EQ(list[1]->codeAddress(), 0x0002u);
    EXPECT_EQ(list[2]->codeAddress(), std::nullopt);
    // The leftover at 0004H is gone, so reapplying clears the simulator before it sets the
    // addresses from the list.
    EXPECT_FALSE(simulatorHas(0x0004));
    EXPECT_TRUE(simulatorHas(0x0002));
    EXPECT_EQ(marks.calls, std::vector<std::string>{"show 4"});

    // The unset one goes without clearing anything else.
    EXPECT_TRUE(breakpoints.RemoveBreakpointAtLine(source(), 5));
    EXPECT_TRUE(simulatorHas(0x0002));
    EXPECT_EQ(answer(VIREO8031_RunToBreakpoint), 0x0002u);
}

TEST_F(SimulatorBreakpointsTest, MarksFollowTheList)
{
    ASSERT_TRUE(breakpoints.SetBreakpointAtLine(source(), 3));
    ASSERT_TRUE(breakpoints.SetBreakpointAtLine(source(), 7));
    EXPECT_TRUE(marks.calls.empty()) << "the file is not open";
    breakpoints.MarkAllBreakpointLines();
    breakpoints.UnmarkAllBreakpointLines();
    EXPECT_EQ(marks.calls, (std::vector<std::string>{"show 7", "show 3", "clear 7", "clear 3", "clear execution"}));
    marks.calls.clear();
    EXPECT_TRUE(breakpoints.RemoveAllBreakpoints());
    // Unmarking has already erased these marks, so the calls come with id 0 and the log shows the
    // breakpoints' own lines.
    EXPECT_EQ(marks.calls, (std::vector<std::string>{"clear 7", "clear 3"}));
    EXPECT_TRUE(breakpoints.IsBreakpointListEmpty());
    EXPECT_FALSE(simulatorHas(0x0000));
    EXPECT_FALSE(simulatorHas(0x0004));
    EXPECT_EQ(breakpoints.FirstBreakpointFile(), "");
    EXPECT_EQ(breakpoints.FirstBreakpointLine(), -1);
}

// Lines inserted above a breakpoint move its mark: the breakpoint is where
// the mark is, and goes from there.
TEST_F(SimulatorBreakpointsTest, BreakpointsFollowTheirMarks)
{
    marks.open.insert(source());
    ASSERT_TRUE(breakpoints.ToggleBreakpointAtLine(source(), 4));
    ASSERT_EQ(marks.lines.size(), 1u);
    const int id = marks.lines.begin()->first;
    // Moves the mark as an edit would, without telling the breakpoints: they have to ask for the
    // line when they are next used.
    marks.lines[id] = 6;
    EXPECT_EQ(breakpoints.FirstBreakpointLine(), 6);
    ASSERT_NE(breakpoints.FindBreakpoint(source(), 6), nullptr);
    EXPECT_EQ(breakpoints.FindBreakpoint(source(), 4), nullptr);

    // Its document closed, the mark is gone: the breakpoint keeps the line
    // it had last.
    marks.lines.clear();
    // MarkedLine now answers -1, which must not replace the line: the breakpoint keeps 6, taken
    // from the mark earlier, and drops the mark's id.
    breakpoints.FollowMarks();
    EXPECT_EQ(breakpoints.FirstBreakpointLine(), 6);
    EXPECT_EQ(list.front()->markId(), 0);

    marks.calls.clear();
    ASSERT_TRUE(breakpoints.ToggleBreakpointAtLine(source(), 6));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(marks.calls, std::vector<std::string>{"clear 6"});
}

// The board holds one breakpoint, the debug session's own; the user's list
// (from the project) is neither emptied nor sent to the board.
TEST_F(BoardBreakpointsTest, TheBoardsOneBreakpointIsKeptApartFromTheUsersList)
{
    list.push_back(std::make_unique<CBreakpoint>(source(), 6));
    ASSERT_TRUE(breakpoints.ToggleBreakpointAtAddress(0x0003));
    EXPECT_EQ(boardBreakpoint(), 0x0003);
    EXPECT_EQ(breakpoints.BoardBreakpoint(), 0x0003u);

    // A toggle at another address moves the board's breakpoint, while a toggle at the same
    // address, further down, removes it. PlaceBoardBreakpoint never removes: called twice for one
    // address it leaves the breakpoint set.
    ASSERT_TRUE(breakpoints.ToggleBreakpointAtAddress(0x0002));
    EXPECT_EQ(boardBreakpoint(), 0x0002);
    ASSERT_TRUE(breakpoints.PlaceBoardBreakpoint(0x0002));
    EXPECT_EQ(boardBreakpoint(), 0x0002) << "one already there stays";

    ASSERT_TRUE(breakpoints.ToggleBreakpointAtAddress(0x0002));
    EXPECT_EQ(boardBreakpoint(), std::nullopt);
    EXPECT_EQ(breakpoints.BoardBreakpoint(), std::nullopt);

    ASSERT_TRUE(breakpoints.PlaceBoardBreakpoint(0x0003));
    EXPECT_TRUE(breakpoints.RemoveAllBreakpoints());
    EXPECT_EQ(boardBreakpoint(), 0x0003) << "the user's removal sends nothing";
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(BoardBreakpointsTest, ABoardThatDoesNotAnswerKeepsNoBreakpoint)
{
    list.push_back(std::make_unique<CBreakpoint>(source(), 6));
    ASSERT_TRUE(breakpoints.ToggleBreakpointAtAddress(0x0003));
    board.silence();
    EXPECT_FALSE(breakpoints.ToggleBreakpointAtAddress(0x0002));
    // Neither the old 0003H nor the new 0002H is kept, since a silent board confirms nothing. The
    // user's list is untouched, and the failure is reported once.
    EXPECT_EQ(breakpoints.BoardBreakpoint(), std::nullopt);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(errors, std::vector<std::string>{"Board not responding. Press RESET and try again"});
}
