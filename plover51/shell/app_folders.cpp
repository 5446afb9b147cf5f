#include "plover51/shell/app_folders.h"

#include "platform/install_folder.h"
#include "plover51/shell/file_helpers.h"
#include "plover51/shell/message_boxes.h"

#include <filesystem>
#include <unistd.h>

namespace plover51 {

namespace {

std::string under(const std::string &folder, std::string_view name)
{
    return folder == "/" ? "/" + std::string(name) : folder + "/" + std::string(name);
}

}  // namespace

bool IsFolderWritable(const std::string &folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; }

AppFolders DefaultAppFolders(const std::string &install, bool installWritable, const std::string &dataFolder)
{
    AppFolders folders;
    folders.install = install;
    folders.installWritable = installWritable;
    const std::string &written = folders.installWritable ? install : dataFolder;
    folders.include = under(install, platform::IncludeFolderName);
    folders.work = under(written, platform::WorkFolderName);
    folders.binary = under(written, platform::BinFolderName);
    folders.help = under(install, platform::DocumentsFolderName);
    return folders;
}

bool CreateAppFolders(const AppFolders &folders)
{
    if (folders.installWritable) {
        for (const std::string *folder : {&folders.include, &folders.work, &folders.binary, &folders.help})
            if (!CreateDirectoryChecked(*folder))
                return false;
        return true;
    }
    // The data folder itself may not exist yet.
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(folders.work).parent_path(), error);
    if (error) {
        FormatSystemErrorBox(MB_ICONERROR, error.value());
        return false;
    }
    return CreateDirectoryChecked(folders.work) && CreateDirectoryChecked(folders.binary);
}

}  // namespace plover51
