/*
 * Finds the installation folder from the running program's path and builds subfolder paths on it.
 * The override is looked at on every call and wins while it is not empty; the folder found is
 * worked out once and kept.
 */
#include "platform/install_folder.h"

#include <filesystem>
#include <mutex>
#include <system_error>

namespace platform {

namespace {

std::mutex g_mutex;
std::string g_override;

std::string withoutTrailingSlash(std::string folder)
{
    // The size test keeps the root: "/" stays "/" and does not become empty.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string programInstallFolder()
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error || program.empty())
        return fs::current_path(error).string();
    // The program's name and its folder both go: /opt/suite/Bin/tool gives /opt/suite.
    return program.parent_path().parent_path().string();
}

}  // namespace

std::string installFolder()
{
    {
        std::lock_guard lock(g_mutex);
        if (!g_override.empty())
            return g_override;
    }
    static const std::string folder = withoutTrailingSlash(programInstallFolder());
    return folder;
}

std::string installSubfolder(std::string_view name)
{
    std::string folder = installFolder();
    if (folder != "/")
        folder += '/';
    folder += name;
    return folder;
}

void setInstallFolderOverride(std::string folder)
{
    std::lock_guard lock(g_mutex);
    g_override = withoutTrailingSlash(std::move(folder));
}

}  // namespace platform
