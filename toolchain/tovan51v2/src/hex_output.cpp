#include "hex_output.h"

#include "code_runs.h"
#include "file_names.h"
#include "hex_text.h"

#include "platform/output_file.h"
#include "toolchain/dorsel/dorsel.h"

#include <cerrno>
#include <cstdio>
#include <limits>

namespace tovan51v2 {

// Each run of contiguous code goes in as one pair: the hex list joins
// contiguous pairs anyway, and a 30 000-line program is then a few
// thousand insertions rather than one per statement.
std::string WriteHexFile(const LineList &lines, const std::string &argument)
{
    std::string path = withExtension(argument, file_kinds::kHex);
    if (HEXLIST_Create() != 0)
        return platform::dropFailedOutput(path, ENOMEM);
    for (const CodeRun &run : CollectCodeRuns(lines, 0, std::numeric_limits<std::size_t>::max())) {
        char address[16];
        std::snprintf(address, sizeof address, "%04X", static_cast<unsigned>(run.start));
        std::string data = HexText(run.bytes.data(), run.bytes.size());
        HEXLIST_Insert(address, data.data());
    }
    const int saved = HEXLIST_Save(path.data(), 32);
    const int reason = errno;
    HEXLIST_Delete();
    return saved == 0 ? std::string() : platform::dropFailedOutput(path, reason);
}

}  // namespace tovan51v2
