// The preferences of the stand-alone IDE (profile section "Settings") and
// the folders they lead to. A value out of its range falls back to its
// default: none is ever used as an index or a divisor unchecked.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace petrel {

struct Settings {
    static constexpr int kDefaultTabWidth = 8;
    static constexpr int kMinTabWidth = 1;
    static constexpr int kMaxTabWidth = 32;
    static constexpr int kDefaultFontSize = 10;
    static constexpr int kMinFontSize = 8;
    static constexpr int kMaxFontSize = 16;
    static constexpr int kDefaultProcessorType = 1;  // 8752
    static constexpr std::array<const char *, 4> kProcessorNames = {"8751", "8752", "8031", "8032"};

    bool generateHexFile = true;
    bool generateSymFile = false;
    bool generateListFile = true;
    int tabWidth = kDefaultTabWidth;
    int fontSize = kDefaultFontSize;
    int processorType = kDefaultProcessorType;
    bool coverageState = false;
    std::string appDirectory;   // the folder of DEFAULT.WSP; never written
    std::string lastWorkspace;  // opened at start
    std::string wordByteOrder = "0,1";
    std::string dwordByteOrder = "0,1,2,3";
};

int ValidTabWidth(long long value);
int ValidFontSize(long long value);
int ValidProcessorType(long long value);

inline constexpr std::string_view kDefaultWorkspaceName = "DEFAULT.WSP";

// AppDirectory (or, when it is empty, the user's own folder of the program:
// under the XDG config folder, never the current one) and DEFAULT.WSP.
std::string GetDefaultWorkspacePath(const Settings &settings, std::string_view userFolder);
// Where RADIX.DAT and WATCH.DAT live: the folder of the workspace file, or
// without one the folder of DEFAULT.WSP.
std::string GetDataDirectory(std::string_view workspacePath, const Settings &settings, std::string_view userFolder);

}  // namespace petrel
