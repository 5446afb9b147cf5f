#pragma once
// The values of the profile section "Settings" as the application holds
// them.

#include <string>

namespace plover51 {

inline constexpr char SettingsSectionName[] = "Settings";

// A stored stamp below this one is from an older program: its settings
// are deleted at start-up.
inline constexpr int SettingsDateStamp = 1102848;

struct AppSettings {
    std::string workDirectory;             // holds the projects, one sub-folder each
    std::string environmentWorkDirectory;  // where Open Project starts
    std::string installDirectory;
    std::string includeDirectory;
    std::string binaryDirectory;  // holds the settings database
    std::string helpDirectory;    // the Documents folder
    std::string sfrFile;
    std::string quentaPath = "quenta";  // the device programmer; a bare name is looked for on the PATH
    int microcontrollerFamily = 0;
    int target = 0;     // 0 simulator, 1 ROM-monitor board, 2 RAM-monitor board
    int toolChain = 0;  // 0 V4 tool chain, 1 V1-V3 tool chain
};

}  // namespace plover51
