#pragma once
// The update of the projects in the Work folder after a start without a
// default workspace: one sub-folder per step, so the window stays usable.
// Each step opens the project file named after its sub-folder
// (<sub-folder>/<sub-folder>.zpr), when there is one, through the project
// side, which switches its debug information off, derives its modules'
// kinds from their extensions again and closes it.
//
// A project that cannot be opened is reported and skipped; the update goes
// on and always comes to its end.

#include <functional>
#include <string>
#include <vector>

namespace plover51 {

class ProjectDirectoryUpdate {
public:
    enum class Outcome { Updated, NotAProject, Failed };
    // Opens, updates and closes the project file; may throw, which counts
    // as Failed. Without one (no project side) the steps only count.
    using UpdateProject = std::function<Outcome(const std::string &projectPath)>;

    struct Step {
        bool finished = false;  // nothing was left: close all projects, "Ready"
        int counter = 0;        // steps taken so far
    };

    // The next step. The first lists the sub-folders of workDirectory (in
    // name order); after the end every call finishes at once.
    Step next(const std::string &workDirectory, const UpdateProject &update);

    bool started() const { return started_; }

private:
    bool started_ = false;
    std::vector<std::string> folders_;
    std::size_t nextFolder_ = 0;
    int counter_ = 0;
};

// The text the status bar shows after step counter.
std::string UpdatingProjectDirectoryText(int counter);

}  // namespace plover51
