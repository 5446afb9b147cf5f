#include "plover51/shell/command_rules.h"

#include "plover51/shell/command_ids.h"

#include <gtest/gtest.h>

using namespace plover51;

namespace {

// The states the table is checked in.
IdeState buildEmpty() { return {}; }
IdeState buildWithSource()
{
    IdeState s;
    s.sourceFrameActive = true;
    s.sourceFrames = 1;
    return s;
}
IdeState buildWithProject()
{
    IdeState s;
    s.projectTabs = s.activeProject = s.activeExecutableProject = true;
    return s;
}
IdeState buildTabsNoActive()
{
    IdeState s;
    s.projectTabs = true;
    return s;
}
IdeState debugPaused()
{
    IdeState s = buildWithProject();
    s.ideMode = 1;
    s.debugState = 2;
    s.fileDownloaded = true;
    s.breakpoints = true;
    s.sourceFrames = 2;
    s.sourceFrameActive = true;
    return s;
}
IdeState debugRunningOnBoard()
{
    IdeState s = debugPaused();
    s.debugState = 4;
    s.target = 1;
    return s;
}

}  // namespace

TEST(CommandRules, EachCommandInEachState)
{
    // The command, then whether it is enabled in: BUILD with nothing open,
    // BUILD with a source window, BUILD with an active project, BUILD with
    // project tabs but none active, DEBUG paused on the simulator, DEBUG
    // running on a board.
    const struct {
        int id;
        std::array<bool, 6> enabled;
    } table[] = {
        {cmd::NewProject, {1, 1, 1, 1, 0, 0}},
        {cmd::OpenProject, {1, 1, 1, 1, 0, 0}},
        {cmd::SaveProjectAs, {1, 1, 1, 1, 0, 0}},
        {cmd::SetProjectActive, {1, 1, 1, 1, 0, 0}},
        {cmd::ToolchainOptions, {1, 1, 1, 1, 0, 0}},
        {cmd::ProjectCompileOptions, {0, 0, 1, 0, 1, 1}},
        {cmd::ProjectAssemblyOptions, {0, 0, 1, 0, 1, 1}},
        {cmd::CloseProject, {0, 0, 1, 1, 1, 1}},
        {cmd::CloseAllProjects, {0, 0, 1, 1, 1, 1}},
        {cmd::ModuleProperties, {0, 0, 1, 0, 0, 0}},
        {cmd::ImportModules, {0, 0, 1, 0, 0, 0}},
        {cmd::CreateModule, {0, 0, 1, 0, 0, 0}},
        {cmd::CodeWizard, {0, 0, 1, 0, 0, 0}},
        {cmd::PasteModules, {0, 0, 1, 0, 0, 0}},
        {cmd::Build, {0, 1, 1, 0, 0, 0}},
        {cmd::BuildAndDownload, {0, 1, 1, 0, 0, 0}},
        {cmd::MakeLibrary, {0, 1, 1, 0, 0, 0}},
        {cmd::RebuildAll, {0, 1, 1, 0, 0, 0}},
        {cmd::Clean, {0, 1, 1, 0, 0, 0}},
        {cmd::ToggleBreakpoint, {0, 0, 0, 0, 1, 0}},
        {cmd::ClearBreakpoints, {0, 0, 0, 0, 1, 0}},
        {cmd::SfrWindow, {0, 0, 0, 0, 1, 1}},
        {cmd::MemoryWindow, {0, 0, 0, 0, 1, 1}},
        {cmd::TtyOptions, {0, 0, 0, 0, 0, 1}},
        {cmd::CloseAllWindows, {0, 1, 0, 0, 1, 1}},
        {cmd::SaveAll, {1, 1, 1, 1, 1, 1}},
        {cmd::ToggleIdeMode, {1, 1, 1, 1, 1, 1}},
        {cmd::EditorOptions, {1, 1, 1, 1, 1, 1}},
        {cmd::WorkDirectory, {1, 1, 1, 1, 1, 1}},
        {cmd::HelpTopics, {1, 1, 1, 1, 1, 1}},
    };
    const IdeState states[] = {buildEmpty(),        buildWithSource(), buildWithProject(),
                               buildTabsNoActive(), debugPaused(),     debugRunningOnBoard()};
    for (const auto &row : table)
        for (std::size_t i = 0; i < std::size(states); ++i)
            EXPECT_EQ(IsCommandEnabled(row.id, states[i]), row.enabled[i]) << "command " << row.id << " state " << i;
}

TEST(CommandRules, BreakpointCommandsFollowTheDebugState)
{
    // Toggle Breakpoint as Step Over: the simulator stopped (1, 2 or 8)
    // with a program downloaded; Clear Breakpoints with one to clear, at 1
    // or 2.
    IdeState s = debugPaused();
    for (const auto &[state, toggle, clear] :
         {std::tuple{1, true, true}, {2, true, true}, {4, false, false}, {8, true, false}, {32, false, false}}) {
        s.debugState = state;
        EXPECT_EQ(IsCommandEnabled(cmd::ToggleBreakpoint, s), toggle) << state;
        EXPECT_EQ(IsCommandEnabled(cmd::ClearBreakpoints, s), clear) << state;
    }
    s.debugState = 2;
    s.fileDownloaded = false;
    EXPECT_FALSE(IsCommandEnabled(cmd::ToggleBreakpoint, s));
    s.fileDownloaded = true;
    s.breakpoints = false;
    EXPECT_FALSE(IsCommandEnabled(cmd::ClearBreakpoints, s));
}

TEST(CommandRules, RunAndStepCommandsFollowTheStateAndTheTarget)
{
    // Per command, enabled in debug states 1, 2, 4, 8 and 32: on the
    // simulator, on a ROM-monitor board, on a RAM-monitor board.
    using Row = std::array<bool, 5>;
    const struct {
        int id;
        Row simulator, board, ramBoard;
    } table[] = {
        {cmd::StopDebugging, {0, 1, 1, 1, 0}, {0, 1, 1, 1, 0}, {0, 0, 0, 0, 0}},
        {cmd::Restart, {0, 1, 1, 1, 0}, {0, 1, 1, 1, 0}, {0, 0, 0, 0, 0}},
        {cmd::BreakExecution, {0, 1, 1, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {cmd::RunToBreakpoint, {1, 1, 0, 1, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {cmd::RunToCursor, {1, 1, 0, 1, 0}, {1, 1, 0, 1, 0}, {1, 1, 0, 1, 0}},
        {cmd::RunSkipBreakpoints, {1, 1, 0, 1, 0}, {1, 1, 0, 1, 0}, {1, 1, 0, 1, 0}},
        {cmd::StepInto, {1, 1, 0, 1, 0}, {1, 1, 0, 1, 0}, {0, 0, 0, 0, 0}},
        {cmd::ShowNextStatement, {1, 1, 0, 1, 0}, {1, 1, 0, 1, 0}, {0, 0, 0, 0, 0}},
        {cmd::StepOver, {1, 1, 0, 1, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {cmd::StepOut, {1, 1, 0, 1, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    };
    const int states[] = {1, 2, 4, 8, 32};
    IdeState s = debugPaused();
    for (const auto &row : table)
        for (int target : {0, 1, 2})
            for (std::size_t i = 0; i < std::size(states); ++i) {
                s.target = target;
                s.debugState = states[i];
                const Row &expected = target == 0 ? row.simulator : target == 1 ? row.board : row.ramBoard;
                EXPECT_EQ(IsCommandEnabled(row.id, s), expected[i])
                    << "command " << row.id << " target " << target << " state " << states[i];
            }

    // Nothing downloaded: no run or step; Run to Cursor needs a source
    // window; BUILD mode allows none of them.
    s = debugPaused();
    s.fileDownloaded = false;
    for (int id : {cmd::RunToBreakpoint, cmd::RunToCursor, cmd::RunSkipBreakpoints, cmd::StepInto, cmd::StepOver})
        EXPECT_FALSE(IsCommandEnabled(id, s)) << id;
    s = debugPaused();
    s.sourceFrameActive = false;
    EXPECT_FALSE(IsCommandEnabled(cmd::RunToCursor, s));
    s = debugPaused();
    s.ideMode = 0;
    for (int id : {cmd::StopDebugging, cmd::BreakExecution, cmd::StepInto, cmd::RunSkipBreakpoints})
        EXPECT_FALSE(IsCommandEnabled(id, s)) << id;
    // While external code is skipped, Break is there in any mode.
    s.skipping = true;
    EXPECT_TRUE(IsCommandEnabled(cmd::BreakExecution, s));
}

TEST(CommandRules, DownloadCommandsFollowTheTarget)
{
    // Download Hex, Burn EEPROM, Download ASCII File, Launch: BUILD on the
    // simulator, BUILD on a board, DEBUG on a board.
    IdeState simulator = buildWithProject();
    IdeState board = buildWithProject();
    board.target = 1;
    IdeState boardDebug = debugRunningOnBoard();
    const struct {
        int id;
        std::array<bool, 3> enabled;
    } table[] = {
        {cmd::DownloadHex, {1, 1, 1}},
        {cmd::BurnEeprom, {0, 1, 0}},
        {cmd::DownloadAsciiFile, {0, 1, 1}},
        {cmd::LaunchQuenta, {1, 1, 1}},
    };
    for (const auto &row : table) {
        EXPECT_EQ(IsCommandEnabled(row.id, simulator), row.enabled[0]) << row.id;
        EXPECT_EQ(IsCommandEnabled(row.id, board), row.enabled[1]) << row.id;
        EXPECT_EQ(IsCommandEnabled(row.id, boardDebug), row.enabled[2]) << row.id;
    }
}

TEST(CommandRules, BuildNeedsAnExecutableProjectOrASourceWindow)
{
    IdeState s = buildTabsNoActive();
    s.activeProject = true;  // active, but not executable
    EXPECT_FALSE(BuildRule(s));
    s.activeExecutableProject = true;
    EXPECT_TRUE(BuildRule(s));
    s.projectTabs = false;
    EXPECT_FALSE(BuildRule(s));
    s.sourceFrameActive = true;
    EXPECT_TRUE(BuildRule(s));
}
