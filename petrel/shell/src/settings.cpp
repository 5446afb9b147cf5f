/*
 * Replaces numbers outside their limits by defaults and chooses the folders for the default
 * workspace and the data files. The checks take a long long, so a huge number is tested before it
 * is narrowed to int.
 */
#include "petrel/shell/settings.h"

#include "petrel/shell/shell_helpers.h"

namespace petrel {

namespace {

int inRangeOr(long long value, int low, int high, int fallback)
{
    // A value outside the limits becomes the fallback, not the nearest limit.
    return value >= low && value <= high ? static_cast<int>(value) : fallback;
}

}  // namespace

int ValidTabWidth(long long value)
{
    return inRangeOr(value, Settings::kMinTabWidth, Settings::kMaxTabWidth, Settings::kDefaultTabWidth);
}

int ValidFontSize(long long value)
{
    return inRangeOr(value, Settings::kMinFontSize, Settings::kMaxFontSize, Settings::kDefaultFontSize);
}

int ValidProcessorType(long long value)
{
    return inRangeOr(value, 0, static_cast<int>(Settings::kProcessorNames.size()) - 1, Settings::kDefaultProcessorType);
}

std::string GetDefaultWorkspacePath(const Settings &settings, std::string_view userFolder)
{
    const std::string_view folder = settings.appDirectory.empty() ? userFolder : settings.appDirectory;
    return JoinPath(folder, kDefaultWorkspaceName);
}

std::string GetDataDirectory(std::string_view workspacePath, const Settings &settings, std::string_view userFolder)
{
    // A bare workspace name gives an empty folder, not the fallback ones; JoinPath then yields the
    // bare file name.
    if (!workspacePath.empty())
        return DirectoryOf(workspacePath);
    return settings.appDirectory.empty() ? std::string(userFolder) : settings.appDirectory;
}

}  // namespace petrel
