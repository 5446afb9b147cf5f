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
