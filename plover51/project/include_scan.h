#pragma once
// The files a source includes, directly or through other includes, as the
// build's up-to-date test and the project tree see them.

#include <string>
#include <vector>

namespace plover51 {

struct IncludeScanSettings {
    // Where an #include <name> is looked up.
    std::string includeDirectory;
    // The folder a quoted name is relative to: the current folder of the
    // build that reads it.
    std::string baseFolder;
    // 1: the older tool chain's assembly sources.
    int toolChain = 0;
};

struct IncludeScan {
    // In the order met, depth first, each file once: a quoted name as it
    // is written ('\' taken as '/'), a bracketed one made absolute against
    // the include folder.
    std::vector<std::string> files;
    // The listed files that could not be read.
    std::vector<std::string> missing;
};

// C sources (.c, .h) with the C scan, assembly sources (.asm, .src, .inc)
// with the assembly scan; other kinds include nothing. A file met again (an
// include cycle) is not read a second time.
IncludeScan ScanIncludes(const std::string &source, const IncludeScanSettings &settings);

// Where a listed name is read from.
std::string IncludedFilePath(const std::string &name, const IncludeScanSettings &settings);

}  // namespace plover51
