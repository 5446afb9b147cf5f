#pragma once
// The include lists of the up-to-date test, kept between builds: a source
// is read again only when it or one of the files it includes has changed
// since its last scan, so a build with nothing to do reads no source.

#include "plover51/project/include_scan.h"

#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace plover51 {

// What stat tells of a file's version; a missing file has none.
struct FileStamp {
    bool exists = false;
    std::time_t seconds = 0;
    long nanoseconds = 0;
    off_t size = 0;
    ino_t inode = 0;
    bool operator==(const FileStamp &) const = default;
};

FileStamp StampOf(const std::string &path);

class IncludeScanCache {
public:
    struct Include {
        std::string path;  // where it is read from
        FileStamp stamp;   // as it is now
    };

    // The files the source includes, each stamped afresh by stampOf.
    const std::vector<Include> &includes(const std::string &source, const FileStamp &sourceStamp,
                                         const IncludeScanSettings &settings,
                                         const std::function<FileStamp(const std::string &)> &stampOf);

private:
    // The scan of a source under the settings it was made with.
    struct Entry {
        FileStamp source;
        std::string baseFolder;
        std::string includeDirectory;
        int toolChain = 0;
        std::vector<Include> includes;
    };
    std::map<std::string, Entry> entries_;
};

}  // namespace plover51
