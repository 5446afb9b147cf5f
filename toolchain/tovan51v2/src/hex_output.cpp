#include "hex_output.h"

#include "code_runs.h"
#include "file_names.h"

#include "dorsel.h"

#include <cstdio>
#include <limits>

namespace tovan51v2 {

// Each run of contiguous code goes in as one pair: the hex list joins
// contiguous pairs anyway, and a 30 000-line program is then a few
// thousand insertions rather than one per statement.
bool WriteHexFile(const LineList &lines, const std::string &argument)
{
    static const char digits[] = "0123456789ABCDEF";
    if (HEXLIST_Create() != 0)
        return false;
    std::string data;
    for (const CodeRun &run : CollectCodeRuns(lines, 0, std::numeric_limits<std::size_t>::max())) {
        char address[16];
        std::snprintf(address, sizeof address, "%04X", static_cast<unsigned>(run.start));
        data.clear();
        for (std::uint8_t b : run.bytes) {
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
