/*
 * Composes the program's folder paths, creates the two it writes to and tests whether a path lies
 * in a folder. DefaultAppFolders only joins strings; CreateAppFolders touches the disk, work
 * folder first, and does not try the second when the first fails. IsInFolder compares text alone,
 * so neither path has to exist.
 */
#include "plover51/shell/app_folders.h"

#include "platform/install_folder.h"
#include "plover51/shell/file_helpers.h"
#include "plover51/shell/message_boxes.h"

#include <filesystem>

namespace plover51 {

namespace {

std::string under(const std::string &folder, std::string_view name)
{
    // The root already ends in a slash, so joining it the usual way would give a double one.
    return folder == "/" ? "/" + std::string(name) : folder + "/" + std::string(name);
}

// The folders above the folder, then the folder itself, whose own failure
// says whether a file is in the way.
bool createWithParents(const std::string &folder)
{
    std::error_code error;
    const std::filesystem::path parent = std::filesystem::path(folder).parent_path();
    // A bare relative name has an empty parent, and then there is nothing above it to make.
    if (!parent.empty())
        std::filesystem::create_directories(parent, error);
    if (error) {
        FormatSystemErrorBox(MB_ICONERROR, error.value());
        return false;
    }
    return CreateDirectoryChecked(folder);
}

}  // namespace

AppFolders DefaultAppFolders(const std::string &install, const std::string &userData, const std::string &userWork)
{
    AppFolders folders;
    folders.install = install;
    folders.include = under(install, platform::IncludeFolderName);
    folders.help = under(install, platform::DocumentsFolderName);
    folders.work = userWork;
    folders.binary = userData;
    return folders;
}

bool CreateAppFolders(const AppFolders &folders)
{
    return createWithParents(folders.work) && createWithParents(folders.binary);
}

bool IsInFolder(const std::string &path, const std::string &folder)
{
    if (path.empty() || folder.empty())
        return false;
    const std::filesystem::path inner = std::filesystem::path(path).lexically_normal();
    const std::filesystem::path outer = std::filesystem::path(folder).lexically_normal();
    auto i = inner.begin();
    // Whole components are compared, so /work/ab is not in /work/a although its text begins with
    // it. By now ".." is resolved in the text, /work/a/../b being /work/b, but symbolic links are
    // not followed.
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
        if (o->empty())
            continue;  // a trailing "/"
        if (i == inner.end() || *i != *o)
            return false;
    }
    return true;
}

}  // namespace plover51
