/*
 * Stands in for the program around a project, so that no real dialog opens. Each dialog override
 * takes the next answer from its own queue and falls back to a fixed default when the queue is
 * empty, while other calls are noted in lists or counted. ProjectFixture joins this host with a
 * prompter, a router and a scratch folder. A test declares the fixture before the project that
 * uses its host, so the project is destroyed first.
 */
#pragma once
// A project host for tests: the answers of the dialogs come from a script,
// the message boxes from a ScriptedPrompter, and what the project asked of
// the program is recorded.

#include "platform/prompter.h"
#include "platform/recording_router.h"
#include "plover51/project/project.h"
#include "tests/support/scratch_dir.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plover51_test {

inline constexpr platform::WindowHandle TestFrame = 7;

struct ScriptedHost : plover51::ProjectHost {
    std::string include = "/opt/plover/Include";
    bool noWorkspace = false;
    std::deque<std::optional<std::string>> newProjectAnswers;
    std::deque<plover51::AddModuleChoice> addModuleAnswers;
    std::deque<plover51::OverwriteChoice> overwriteAnswers;
    std::deque<std::optional<bool>> deleteAnswers;
    std::vector<std::string> dialogTexts;
    std::vector<std::string> tabs;
    // Shared by openProjectFile and openDocument, so it shows the order of the calls but not which
    // of the two was made.
    std::vector<std::string> opened;
    std::vector<std::string> recent;
    int selectedClosed = 0;

    std::string includeDirectory() const override { return include; }
    bool workspaceMissing() const override { return noWorkspace; }
    std::optional<std::string> defaultOptions(int kind) const override
    {
        // The folder differs from include, so a test can tell a string left at its defaults from
        // one whose folder was replaced.
        const std::string common = "AsmIncludeDirectory   str \"/default/inc\"\n";
        return kind == 1 ? common + "Processor             int 0\n"
                         : common + "CIncludeDirectory     str \"/default/inc\"\n";
    }
    platform::WindowHandle frame() const override { return TestFrame; }
    void addToRecentFiles(const std::string &path) override { recent.push_back(path); }
    void addProjectTab(plover51::CProject &project) override { tabs.push_back(project.path()); }
    void closeSelectedProject() override { ++selectedClosed; }
    void openProjectFile(const std::string &path) override { opened.push_back(path); }
    void openDocument(const std::string &path) override { opened.push_back(path); }
    std::optional<std::string> newProjectDialog(plover51::NewProjectMode, const plover51::CProject *) override
    {
        return next(newProjectAnswers, std::optional<std::string>());
    }
    plover51::AddModuleChoice addModuleOptions(const std::string &text, bool duplicate) override
    {
        dialogTexts.push_back(text + (duplicate ? " [duplicate]" : " [in place]"));
        return next(addModuleAnswers, plover51::AddModuleChoice::Cancel);
    }
    plover51::OverwriteChoice overwriteWarning(const std::string &text) override
    {
        dialogTexts.push_back(text);
        return next(overwriteAnswers, plover51::OverwriteChoice{});
    }
    std::optional<bool> deleteModuleOptions(const std::string &text) override
    {
        dialogTexts.push_back(text);
        // exchange empties the hook before it runs, so it happens once even if it leads to this
        // dialog again. It runs before the answer is taken, so it may still queue one.
        if (duringDeleteDialog)
            std::exchange(duringDeleteDialog, nullptr)();
        return next(deleteAnswers, std::optional<bool>());
    }
    // What happens while the Delete Module Options dialog is up (its event
    // loop runs).
    std::function<void()> duringDeleteDialog;

private:
    template <class T> static T next(std::deque<T> &queue, T otherwise)
    {
        if (queue.empty())
            return otherwise;
        T value = std::move(queue.front());
        queue.pop_front();
        return value;
    }
};

// A host, a prompter and a router, installed for one test.
struct ProjectFixture {
    ScriptedHost host;
    platform::ScriptedPrompter prompter;
    // Declared after prompter and so destroyed before it, which keeps the reference to it valid to
    // the end.
    platform::ScopedPrompter prompts{prompter};
    platform::RecordingRouter router;
    suite_test::ScratchDir scratch;
};

}  // namespace plover51_test
