/*
 * Opens, activates and closes projects in a started application and checks what the project hooks
 * then hand to the debugger. The fixture creates the debugger and project parts during the start,
 * and the tests write their project files into the scratch folder. Results are read back through
 * the parts, the hooks and the collected message boxes.
 */
#include "tests/plover51/shell/ide_fixture.h"

#include "plover51/debug/debugger_parts.h"
#include "plover51/project/project_parts.h"

#include <gtest/gtest.h>

using namespace plover51;
using namespace plover51::test;

namespace {

class ProjectPartsTest : public IdeTest {
protected:
    void SetUp() override
    {
        IdeTest::SetUp();
        // Set before start(), which runs it. The debugger comes first because the project parts
        // take its raw pointer.
        configure = [this](IdeHooks &) {
            debugger = std::make_unique<DebuggerParts>(*app);
            projects = std::make_unique<ProjectParts>(*app, debugger.get());
        };
        ASSERT_TRUE(start());
    }
    void TearDown() override
    {
        // The project parts hold the debugger's raw pointer, so they go before the debugger does.
        projects.reset();
        IdeTest::TearDown();
        debugger.reset();
    }

    // A project with one module and one breakpoint, its include folders
    // those of the installation.
    std::string writeProject(const std::string &name)
    {
        const std::string folder = scratch / name;
        std::filesystem::create_directories(folder);
        // A local project that serves to produce the file and ends on return; the tests open the
        // file afresh by its path.
        CExecutableProject project(*projects);
        project.SetPathName(folder + "/" + name + ".zpr", false);
        project.AddModule(std::make_unique<CModule>("main.asm", "", 0, 0, 0, 1, 0, nullptr));
        project.breakpoints().push_back(std::make_unique<CBreakpoint>(folder + "/main.asm", 3));
        project.SetDefaultAsmOptions();
        project.SetDefaultAsmIncludeDirectory();
        project.SetDefaultCOptions();
        project.SetDefaultCIncludeDirectories();
        EXPECT_TRUE(project.DoSave(project.path()));
        return project.path();
    }

    std::unique_ptr<DebuggerParts> debugger;
    std::unique_ptr<ProjectParts> projects;
};

TEST_F(ProjectPartsTest, TheFirstProjectOpenedIsActiveAndLendsTheDebuggerItsLists)
{
    const std::string first = writeProject("one");
    const std::string second = writeProject("two");
    CExecutableProject *one = projects->OpenProject(first);
    CExecutableProject *two = projects->OpenProject(second);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    // Opening a path again returns the same object, and the list below stays at two entries in
    // opening order.
    EXPECT_EQ(projects->OpenProject(first), one);
    EXPECT_EQ(projects->OpenProjects(), (std::vector<CExecutableProject *>{one, two}));
    EXPECT_EQ(projects->ActiveProject(), one);

    const ProjectHooks &hooks = app->hooks().project;
    EXPECT_EQ(hooks.activeProjectPath(), first);
    EXPECT_EQ(hooks.activeBreakpointList(), &one->breakpoints());
    EXPECT_EQ(hooks.activeWatchList(), &one->watches());
    // This is the breakpoint writeProject stored, so it has passed through the file and the hook.
    EXPECT_EQ(debugger->breakpoints().ActiveBreakpointList().size(), 1u);
    // Both folders hold the same module name, so a match on the bare file name would wrongly give
    // the second path a title.
    EXPECT_EQ(hooks.documentTitleInActiveProject(scratch / "one/main.asm"), std::optional<std::string>("main.asm"));
    EXPECT_EQ(hooks.documentTitleInActiveProject(scratch / "two/main.asm"), std::nullopt);

    projects->SetActiveProject(two);
    EXPECT_EQ(hooks.activeProjectPath(), second);
    EXPECT_TRUE(projects->CloseAllProjects(false));
    EXPECT_TRUE(projects->OpenProjects().empty());
    EXPECT_EQ(hooks.activeBreakpointList(), nullptr);
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(ProjectPartsTest, ADamagedProjectFileOpensNothing)
{
    // The length is explicit because a C string would end at the first zero, after two bytes.
    const std::string path = scratch.write("bad/bad.zpr", std::string("\x9B\x01\x00\x00\x05\x00", 6));
    EXPECT_EQ(projects->OpenProject(path), nullptr);
    EXPECT_TRUE(projects->OpenProjects().empty());
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(boxTexts()[0].substr(0, 34), "Corrupt or obsolete project file !");
    // A failed open must leave the file as it was.
    EXPECT_EQ(suite_test::fileBytes(path)->size(), 6u);
}

}  // namespace
