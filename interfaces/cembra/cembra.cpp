/*
 * Answers a compile request with one fixed error line saved beside the source, and tells through
 * the return value whether that line could be stored.
 */
#include "interfaces/cembra/cembra.h"

#include "platform/files.h"
#include "toolchain/common/file_kinds.h"

#include <filesystem>

int Compile020202(const std::string &path, const std::string &includeFolder, int useXdata, int stackBase)
{
    (void)includeFolder, (void)useXdata, (void)stackBase;
    // Only the last extension is replaced, so two sources differing just in extension share one
    // error file.
    const std::string errorFile = std::filesystem::path(path).replace_extension(file_kinds::kError).string();
    const std::string line = "\"" + path + "\" 1 C compiler not available\r\n";
    return platform::saveFile(errorFile, line) == platform::FileError::None ? 1 : 2;
}

bool CembraAvailable() { return false; }
