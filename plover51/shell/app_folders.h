#pragma once
// The folders of the main IDE. The installation folder is only read: its
// Include and Documents folders hold what the suite ships. What the program
// writes per user goes under the user's own folders: the settings database
// under the data folder, the projects under a work folder in the home.

#include <string>

namespace plover51 {

struct AppFolders {
    std::string install;
    std::string include;
    std::string work;
    std::string binary;  // the settings database; names the default workspace
    std::string help;    // the Documents folder
};

// userData: the program's folder under the user's data folder; userWork:
// its work folder under the user's home.
AppFolders DefaultAppFolders(const std::string &install, const std::string &userData, const std::string &userWork);

// Creates the work and the data folder where missing, with the folders
// above them; false at the first that cannot be made, which is reported.
// Nothing is made in the installation.
bool CreateAppFolders(const AppFolders &folders);

// Whether the path is the folder or lies below it.
bool IsInFolder(const std::string &path, const std::string &folder);

}  // namespace plover51
