#pragma once
// The main IDE started offscreen with its projects and its frame commands
// plugged in, the keyword files installed.

#include "plover51/commands/frame_command_parts.h"
#include "plover51/project/project_parts.h"
#include "plover51/shell/frame_commands.h"

#include "editor_fixture.h"

namespace plover51::test {

class CommandsTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        configure = [this](IdeHooks &) {
            projects = std::make_unique<ProjectParts>(*app, nullptr);
            commands = std::make_unique<FrameCommandParts>(*app, *projects);
        };
        ASSERT_TRUE(start());
    }
    void TearDown() override
    {
        commands.reset();
        projects.reset();
        EditorTest::TearDown();
    }

    QAction *action(int id) { return frame().commands().action(id); }
    bool enabled(int id)
    {
        frame().commands().update();
        return action(id)->isEnabled();
    }

    std::unique_ptr<ProjectParts> projects;
    std::unique_ptr<FrameCommandParts> commands;
};

}  // namespace plover51::test
