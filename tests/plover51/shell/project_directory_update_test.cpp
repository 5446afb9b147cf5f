/*
 * Checks the stepwise update of a project directory, in which a caller keeps calling next() until
 * a step says it is finished. Each unfinished step handles one sub-folder and returns a running
 * count; a project found there is handed to the callback. Projects that fail are gathered into a
 * single report and do not stop the run.
 */
#include "plover51/shell/project_directory_update.h"

#include "platform/prompter.h"

#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace plover51;
using suite_test::ScratchDir;
using Outcome = ProjectDirectoryUpdate::Outcome;

namespace {

// Work with the projects a, b, c and the plain folder plain.
struct Work {
    suite_test::ScratchDir scratch;
    Work()
    {
        for (const char *name : {"a", "b", "c", "plain"})
            std::filesystem::create_directory(scratch / name);
        // A project file has the name of its folder, as in a/a.zpr. The folder plain has none, and
        // loose.zpr lies beside the folders, so neither leads to a call.
        for (const char *name : {"a", "b", "c"})
            suite_test::ScratchDir::writeFile(scratch / (std::string(name) + "/" + name + ".zpr"), "project");
        suite_test::ScratchDir::writeFile(scratch / "loose.zpr", "not in a folder");
    }
};

}  // namespace

TEST(ProjectDirectoryUpdate, OneStepPerSubFolderThenTheEnd)
{
    const struct {
        const char *name;
        std::function<Outcome(const std::string &)> outcome;
        std::size_t reports;
    } cases[] = {
        {"all open", [](const std::string &) { return Outcome::Updated; }, 0},
        {"b is not a project",
         [](const std::string &p) { return p.ends_with("/b/b.zpr") ? Outcome::NotAProject : Outcome::Updated; }, 1},
        {"a throws",
         [](const std::string &p) {
             // An exception counts like the NotAProject result of the row before: the same box,
             // and the remaining projects are still opened.
             if (p.ends_with("/a/a.zpr"))
                 throw std::runtime_error("cannot open");
             return Outcome::Updated;
         },
         1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own folders, prompter and stepper, since a stepper that has finished
        // cannot show a second run.
        Work work;
        platform::ScriptedPrompter prompter;
        platform::ScopedPrompter scoped(prompter);
        std::vector<std::string> opened;
        const auto update = [&](const std::string &path) {
            opened.push_back(path);
            return c.outcome(path);
        };
        ProjectDirectoryUpdate stepper;
        std::vector<int> counters;
        ProjectDirectoryUpdate::Step step;
        // The finishing step is not recorded, so the list holds just the counters of the steps
        // before it.
        while (!(step = stepper.next(work.scratch.path(), update)).finished)
            counters.push_back(step.counter);
        // The four sub-folders count, plain included, but the loose file does not. Only three of
        // these steps open something, in order of name.
        EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(
            opened,
            (std::vector<std::string>{work.scratch / "a/a.zpr", work.scratch / "b/b.zpr", work.scratch / "c/c.zpr"}));
        ASSERT_EQ(prompter.asked().size(), c.reports);
        if (c.reports > 0) {
            EXPECT_EQ(prompter.asked()[0].caption, "PLOVER Error");
            EXPECT_EQ(prompter.asked()[0].text, "Corrupt project files found\r\nPlease build these again");
        }
        // A further call after the end stays finished and opens nothing more.
        EXPECT_TRUE(stepper.next(work.scratch.path(), update).finished);
        EXPECT_EQ(opened.size(), 3u);
    }
}

TEST(ProjectDirectoryUpdate, WithoutAProjectSideTheStepsOnlyCount)
{
    Work work;
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped(prompter);
    ProjectDirectoryUpdate stepper;
    int steps = 0;
    // With a null callback each sub-folder still takes a step, so the count is the same 4, but
    // nothing is opened and nothing can be reported as corrupt.
    while (!stepper.next(work.scratch.path(), nullptr).finished)
        ++steps;
    EXPECT_EQ(steps, 4);
    EXPECT_TRUE(prompter.asked().empty());
    EXPECT_EQ(UpdatingProjectDirectoryText(4), "Updating project directory: 4.  Please wait !");
}
