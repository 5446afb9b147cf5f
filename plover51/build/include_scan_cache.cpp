/*
 * Remembers the include files found in a source and rescans when the source or one of those files
 * has a different stamp. A lookup restats the known includes one by one and stops at the first
 * difference.
 */
#include "plover51/build/include_scan_cache.h"

#include <sys/stat.h>

namespace plover51 {

FileStamp StampOf(const std::string &path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {};
    return {true, info.st_mtim.tv_sec, info.st_mtim.tv_nsec, info.st_size, info.st_ino};
}

const std::vector<IncludeScanCache::Include> &
IncludeScanCache::includes(const std::string &source, const FileStamp &sourceStamp, const IncludeScanSettings &settings)
{
    // The settings are part of the key, so the same source under other folders or another tool
    // chain has its own entry.
    const std::string key = source + '\n' + settings.baseFolder + '\n' + settings.includeDirectory + '\n' +
        std::to_string(settings.toolChain);
    Entry &entry = entries_[key];
    bool current = entry.source.exists && entry.source == sourceStamp;
    for (Include &include : entry.includes) {
        if (!current)
            break;
        const FileStamp now = StampOf(include.path);
        current = now == include.stamp;
        include.stamp = now;
    }
    if (current)
        return entry.includes;
    entry.source = sourceStamp;
    entry.includes.clear();
    for (const std::string &name : ScanIncludes(source, settings).files) {
        const std::string path = IncludedFilePath(name, settings);
        // A missing include is listed too, with an empty stamp, so its later appearance causes a
        // rescan.
        entry.includes.push_back({path, StampOf(path)});
    }
    return entry.includes;
}

}  // namespace plover51
