// WATCH.DAT and the coverage report.
#include "petrel/sim/simulator.h"
#include "platform/files.h"

#include <algorithm>

namespace petrel {

namespace {

// Far more than any list a user keeps; a larger file is read no further.
constexpr std::size_t kWatchFileLimit = 4 << 20;

std::string watchFilePath(const std::string &folder) { return folder + "/" + kWatchFileName; }

}  // namespace

void CSimulator::LoadWatchFile(const std::string &folder)
{
    watches_.clear();
    const platform::FileRead file = platform::readFileHead(watchFilePath(folder), kWatchFileLimit);
    if (file.ok())
        watches_ = ParseWatchFile(file.bytes);
    InvalidateWatchAddresses();
}

bool CSimulator::SaveWatchFile(const std::string &folder) const
{
    std::string text;
    for (const WatchItem &item : watches_)
        text += FormatWatchFileLine(item);
    return platform::saveFile(watchFilePath(folder), text) == platform::FileError::None;
}

void CSimulator::ClearCoverage() { std::fill(counts_.begin(), counts_.end(), 0); }

std::string CSimulator::CoverageReport() const { return FormatCoverageReport(counts_.data(), counts_.size()); }

bool CSimulator::WriteCoverageReport(const std::string &path) const
{
    return platform::saveFile(path, CoverageReport()) == platform::FileError::None;
}

}  // namespace petrel
