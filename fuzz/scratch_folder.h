#pragma once
// A private folder for the targets whose code reads or writes files: made
// once per fuzzing process, emptied and removed when it ends.

#include <string>

namespace fuzz {

// The folder's path (made on the first call).
const std::string &scratchFolder();

// The scratch folder is the current folder while one lives, for code that
// writes its files there; the old one comes back after it (libFuzzer reads
// its inputs by the paths it was given).
class InScratchFolder {
public:
    InScratchFolder();
    ~InScratchFolder();
    InScratchFolder(const InScratchFolder &) = delete;
    InScratchFolder &operator=(const InScratchFolder &) = delete;

private:
    int previous_;
};

// Writes bytes to name in the scratch folder; the file's path.
std::string writeScratchFile(const std::string &name, const char *bytes, std::size_t size);

}  // namespace fuzz
