#include "petrel/editor/save_file.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace petrel {

bool saveFileAtomically(const std::string &path, std::string_view bytes)
{
    // The temporary file lies in the same folder, so the rename cannot cross
    // file systems.
    const std::string temporary = path + ".tmp~";
    std::FILE *file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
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

}  // namespace petrel
