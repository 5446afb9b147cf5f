// When the application's commands are enabled.
#include "petrel/shell/command_rules.h"

#include "petrel/shell/command_ids.h"

#include <gtest/gtest.h>

namespace petrel {
namespace {

using namespace command;

// The states the rules tell apart.
ShellState idle() { return {}; }
// Differs from idle() in the location counter alone, and that is enough to turn on StartSimulator,
// Continue, StepInto, StepOver and Download in the table below.
ShellState assembled()
{
    ShellState s;
    s.locationCounter = 0x100;
    return s;
}
// Keeps the location counter of assembled(), so the errors alone must take those commands away
// again: this column of the table equals the one for idle().
ShellState withErrors()
{
    ShellState s = assembled();
    s.assemblyErrors = 2;
    return s;
}
ShellState assembling()
{
    ShellState s = assembled();
    s.assemblerRunning = true;
    return s;
}
ShellState paused()
{
    ShellState s = assembled();
    s.simulatorStarted = true;
    return s;
}
// Differs from paused() in one flag, and StepOut is the one row where the two columns differ.
ShellState pausedAtCall()
{
    ShellState s = paused();
    s.canStepOut = true;
    return s;
}
// Built on pausedAtCall() so that canStepOut stays true: StepOut is then off because the simulator
// runs, not because there is nothing to step out of.
ShellState running()
{
    ShellState s = pausedAtCall();
    s.simulatorRunning = true;
    return s;
}
ShellState searching()
{
    ShellState s = assembled();
    s.findInFilesRunning = true;
    return s;
}
ShellState withProject()
{
    ShellState s = assembled();
    s.projectSet = true;
    return s;
}

TEST(PetrelCommandRules, SimulatorAndBuildCommands)
{
    struct Row {
        int id;
        // idle, assembled, withErrors, assembling, paused, pausedAtCall, running, searching, withProject
        bool enabled[9];
    };
    // The columns follow the order of states[] below, so a new state must go into both at the same
    // place. StepOut, for example, has its single 1 at index 5, which is pausedAtCall().
    const Row rows[] = {
        {StartSimulator, {0, 1, 0, 0, 0, 0, 0, 1, 1}}, {StopSimulator, {0, 0, 0, 0, 1, 1, 1, 0, 0}},
        {Restart, {0, 0, 0, 0, 1, 1, 0, 0, 0}},        {Continue, {0, 1, 0, 0, 1, 1, 0, 1, 1}},
        {StepInto, {0, 1, 0, 0, 1, 1, 0, 1, 1}},       {StepOver, {0, 1, 0, 0, 1, 1, 0, 1, 1}},
        {StepOut, {0, 0, 0, 0, 0, 1, 0, 0, 0}},        {Break, {0, 0, 0, 0, 0, 0, 1, 0, 0}},
        {Build, {0, 0, 0, 0, 0, 0, 0, 0, 1}},          {StopBuild, {0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {CloseProject, {0, 0, 0, 0, 0, 0, 0, 0, 1}},   {FindInFiles, {1, 1, 1, 0, 1, 1, 1, 0, 1}},
        {Download, {0, 1, 0, 0, 1, 1, 0, 1, 1}},       {New, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {Defaults, {1, 1, 1, 1, 1, 1, 1, 1, 1}},       {ArrangeWindows, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    const ShellState states[9] = {idle(),         assembled(), withErrors(), assembling(), paused(),
                                  pausedAtCall(), running(),   searching(),  withProject()};
    for (const Row &row : rows)
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(IsCommandEnabled(row.id, states[i]), row.enabled[i]) << row.id << " in state " << i;

    // Build waits for a running session and a search too.
    ShellState s = withProject();
    // The table has no state with both a project and a session. A session that is only started
    // leaves Build enabled; running it is what disables Build.
    s.simulatorStarted = true;
    EXPECT_TRUE(IsCommandEnabled(Build, s));
    s.simulatorRunning = true;
    EXPECT_FALSE(IsCommandEnabled(Build, s));
    // Starts afresh, since simulatorRunning left over from above would keep Build disabled
    // whatever the search did.
    s = withProject();
    s.findInFilesRunning = true;
    EXPECT_FALSE(IsCommandEnabled(Build, s));
}

TEST(PetrelCommandRules, WorkspaceRecentEntriesAndMonitor)
{
    ShellState s;
    s.defaultWorkspace = true;
    EXPECT_FALSE(IsCommandEnabled(CloseWorkspace, s));
    s.defaultWorkspace = false;
    EXPECT_TRUE(IsCommandEnabled(CloseWorkspace, s));

    // The two lists differ at index 1, so a rule that read the wrong list would fail there.
    s.recentFiles = {true, true, false, false};
    s.recentWorkspaces = {true, false, false, false};
    const bool files[4] = {true, true, false, false};
    const bool workspaces[4] = {true, false, false, false};
    for (std::size_t n = 0; n < 4; ++n) {
        EXPECT_EQ(IsCommandEnabled(RecentFiles[n], s), files[n]) << n;
        EXPECT_EQ(IsCommandEnabled(RecentWorkspaces[n], s), workspaces[n]) << n;
    }

    // The port flag is still at its default here. Start is the opposite of Reset and Stop, and
    // opening the port flips all three.
    EXPECT_TRUE(IsCommandEnabled(MonitorStart, s));
    EXPECT_FALSE(IsCommandEnabled(MonitorReset, s));
    EXPECT_FALSE(IsCommandEnabled(MonitorStop, s));
    s.monitorPortOpen = true;
    EXPECT_FALSE(IsCommandEnabled(MonitorStart, s));
    EXPECT_TRUE(IsCommandEnabled(MonitorReset, s));
    EXPECT_TRUE(IsCommandEnabled(MonitorStop, s));
}

}  // namespace
}  // namespace petrel
