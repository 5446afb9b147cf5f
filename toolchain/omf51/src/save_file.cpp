/*
 * Saves bytes by writing a temporary file beside the target and renaming it over the target, so
 * that a failed write leaves an existing file as it was.
 */
#include "toolchain/omf51/omf51.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace omf51 {

bool saveFile(const std::string &path, ByteView bytes)
{
    const std::string temporary = path + ".tmp~";
    std::FILE *file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes buffered bytes and can fail too, so its result counts.
    ok = std::fclose(file) == 0 && ok;
    std::error_code error;
    if (ok)
        std::filesystem::rename(temporary, path, error);
    if (!ok || error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace omf51
