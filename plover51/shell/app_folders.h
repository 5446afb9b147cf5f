#pragma once
// The folders of the main IDE: Include, Work, Bin and Documents under the
// installation folder. Where the installation cannot be written, the two
// the program writes into (Work and Bin) go under the user's data folder
// instead, and Include and Documents are read from the installation.

#include <string>

namespace plover51 {

struct AppFolders {
    std::string install;
    std::string include;
    std::string work;
    std::string binary;
    std::string help;  // the Documents folder
    bool installWritable = true;
};

// Whether the program may create folders in the folder.
bool IsFolderWritable(const std::string &folder);

// dataFolder: the program's folder under the user's data folder.
AppFolders DefaultAppFolders(const std::string &install, bool installWritable, const std::string &dataFolder);

// Creates each folder that is missing, in the order Include, Work, Bin,
// Documents (only Work and Bin when the installation cannot be written);
// false at the first that cannot be made, which is reported.
bool CreateAppFolders(const AppFolders &folders);

}  // namespace plover51
