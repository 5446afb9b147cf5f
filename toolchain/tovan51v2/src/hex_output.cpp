#include "hex_output.h"

#include "file_names.h"

#include "dorsel.h"

#include <cstdio>

namespace tovan51v2 {

bool WriteHexFile(const LineList &lines, const std::string &argument)
{
    static const char digits[] = "0123456789ABCDEF";
    if (HEXLIST_Create() != 0)
        return false;
    std::string data;
    for (const LineRecord &r : lines) {
        if (!r.inCodeSpace() || r.kind > KIND_DATA)
            continue;
        const std::vector<std::uint8_t> bytes = r.codeBytes();
        if (bytes.empty())
            continue;  // the hex list refuses an empty text
        char address[16];
        std::snprintf(address, sizeof address, "%04X", static_cast<unsigned>(r.address));
        data.clear();
        for (std::uint8_t b : bytes) {
            data += digits[b >> 4];
            data += digits[b & 0xF];
        }
        HEXLIST_Insert(address, data.data());
    }
    std::string path = withExtension(argument, kHexExtension);
    const int saved = HEXLIST_Save(path.data(), 32);
    HEXLIST_Delete();
    return saved == 0;
}

}  // namespace tovan51v2
