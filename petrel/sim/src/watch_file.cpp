// WATCH.DAT and the coverage report.
#include "petrel/sim/simulator.h"
#include "platform/files.h"
#include "platform/prompter.h"

#include <algorithm>

namespace petrel {

namespace {

std::string watchFilePath(const std::string &folder) { return folder + "/" + kWatchFileName; }

}  // namespace

void CSimulator::LoadWatchFile(const std::string &folder)
{
    // Both are reset before the read, so a folder without a readable file starts with an empty
    // list and a refusal from an earlier folder no longer blocks saving.
    watches_.clear();
    refusedWatchFile_.clear();
    const std::string path = watchFilePath(folder);
    const platform::FileRead file = platform::readWholeFile(path, platform::kMaxSmallFileBytes);
    if (file.ok()) {
        watches_ = ParseWatchFile(file.bytes);
    } else if (file.error == platform::FileError::TooLarge) {
        // Not what this program writes: kept as it is for a look.
        refusedWatchFile_ = path;
        // Only an oversized file is reported. Any other read error, such as a missing file, just
        // leaves the list empty.
        platform::showMessageBox("Petrel",
                                 platform::tooLargeText("watch file", path, file.size, platform::kMaxSmallFileBytes) +
                                     " The watch list starts empty and is not saved over it.",
                                 platform::IconKind::Warning);
    }
    InvalidateWatchAddresses();
}

// Returns true for the refused file although nothing is written, so the caller sees no save error.
// The whole path is compared, so the list can still be saved to another folder.
bool CSimulator::SaveWatchFile(const std::string &folder) const
{
    // The user was told at its load that it stays as it is.
    if (watchFilePath(folder) == refusedWatchFile_)
        return true;
    std::string text;
    for (const WatchItem &item : watches_)
        text += FormatWatchFileLine(item);
    return platform::saveFile(watchFilePath(folder), text) == platform::FileError::None;
}

// Zeroes the counts but keeps the size of the table, since each index is a code address in the
// report.
void CSimulator::ClearCoverage() { std::fill(counts_.begin(), counts_.end(), 0); }

std::string CSimulator::CoverageReport() const { return FormatCoverageReport(counts_.data(), counts_.size()); }

bool CSimulator::WriteCoverageReport(const std::string &path) const
{
    return platform::saveFile(path, CoverageReport()) == platform::FileError::None;
}

}  // namespace petrel
