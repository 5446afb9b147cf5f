/*
 * Walks the work folder one sub-folder per call, so the caller repeats next() until finished is
 * set. The listing is taken once, on the first call; folders created later are not visited.
 */
#include "plover51/shell/project_directory_update.h"

#include "platform/format_text.h"
#include "plover51/shell/message_boxes.h"
#include "toolchain/common/file_kinds.h"

#include <algorithm>
#include <filesystem>

namespace plover51 {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> subFolders(const std::string &folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // An unreadable folder gives an empty list, and an error midway keeps the names found so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // A separate error code, so one entry whose type can't be read is skipped without ending
        // the loop.
        std::error_code typeError;
        if (it->is_directory(typeError))
            names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

ProjectDirectoryUpdate::Outcome updateOne(const std::string &projectPath,
                                          const ProjectDirectoryUpdate::UpdateProject &update)
{
    try {
        return update(projectPath);
    } catch (...) {
        return ProjectDirectoryUpdate::Outcome::Failed;
    }
}

}  // namespace

ProjectDirectoryUpdate::Step ProjectDirectoryUpdate::next(const std::string &workDirectory, const UpdateProject &update)
{
    if (!started_) {
        started_ = true;
        folders_ = subFolders(workDirectory);
    }
    // With three sub-folders the calls return 1, 2 and 3, then finished with 3.
    if (nextFolder_ >= folders_.size())
        return Step{true, counter_};

    // The index moves on before the project is opened, so a failing one is not tried again.
    const std::string &name = folders_[nextFolder_++];
    // Project files are named in lower case, as every name the suite derives.
    const fs::path project = fs::path(workDirectory) / name / (name + file_kinds::kProject);
    std::error_code error;
    // An empty update is tested first: calling it would throw and count as Failed. NotAProject
    // also brings up the message.
    if (update && fs::is_regular_file(project, error) && updateOne(project.string(), update) != Outcome::Updated)
        FormatMessageBox(MB_ICONERROR, "Corrupt project files found\r\nPlease build these again");
    return Step{false, ++counter_};
}

std::string UpdatingProjectDirectoryText(int counter)
{
    return platform::formatText("Updating project directory: %d.  Please wait !", counter);
}

}  // namespace plover51
