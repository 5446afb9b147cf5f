/*
 * Takes file stamps from stat and keeps each source's include list for as long as the source, the
 * settings and the included files stay the same. A call to includes checks the kept entry in that
 * order and scans the source again at the first difference. The reference it returns points into
 * the cache, and a later call for the same source may change the list.
 */
#include "plover51/make/include_scan_cache.h"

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
IncludeScanCache::includes(const std::string &source, const FileStamp &sourceStamp, const IncludeScanSettings &settings,
                         const std::function<FileStamp(const std::string &)> &stampOf)
{
    // A new entry has no existing source stamp, so it never counts as current and is scanned.
    Entry &entry = entries_[source];
    bool current = entry.source.exists && entry.source == sourceStamp && entry.baseFolder == settings.baseFolder &&
        entry.includeDirectory == settings.includeDirectory && entry.toolChain == settings.toolChain;
    for (Include &include : entry.includes) {
        if (!current)
            break;
        const FileStamp now = stampOf(include.path);
        current = now == include.stamp;
        include.stamp = now;
    }
    if (current)
        return entry.includes;
    entry.source = sourceStamp;
    entry.baseFolder = settings.baseFolder;
    entry.includeDirectory = settings.includeDirectory;
    entry.toolChain = settings.toolChain;
    entry.includes.clear();
    for (const std::string &name : ScanIncludes(source, settings).files) {
        const std::string path = IncludedFilePath(name, settings);
        entry.includes.push_back({path, stampOf(path)});
    }
    return entry.includes;
}

}  // namespace plover51
