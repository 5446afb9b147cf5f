// Assembles through the relocatable assembler's exports only, as the IDE's
// build does, and prints the queued lines and the status text.
//
//   drive-tovan51v2 [-g] [-l] [-s] [--keep 0|1] [-I DIR] SOURCE...
//
// -g debug records, -l listing, -s symbol report, --keep whether the
// expanded copies stay (default 1), -I the include folder. The sources are
// assembled in the current directory; the outputs land beside each source.
// Exit 0 when the result is 0.
#include "toolchain/tovan51v2/tovan51v2.h"

#include "platform/recording_router.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr platform::WindowHandle Window = 1;
constexpr unsigned Queued = 1328;

int usage()
{
    std::fprintf(stderr, "usage: drive-tovan51v2 [-g] [-l] [-s] [--keep 0|1] [-I DIR] SOURCE...\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    int debug = 0, keep = 1;
    unsigned files = 0;
    std::string include;
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        const std::string option = argv[i];
        if (option == "-g")
            debug = 1;
        else if (option == "-l")
            files |= 1;
        else if (option == "-s")
            files |= 2;
        else if (option == "--keep" && i + 1 < argc &&
                 (std::strcmp(argv[i + 1], "0") == 0 || std::strcmp(argv[i + 1], "1") == 0))
            keep = argv[++i][0] - '0';
        else if (option == "-I" && i + 1 < argc) {
            include = argv[++i];
            if (!include.empty() && include.back() != '/')
                include += '/';
        } else
            return usage();
    }
    if (i == argc)
        return usage();
    const std::vector<std::string> sources(argv + i, argv + argc);

    platform::RecordingRouter router;
    Tovan51SetNotifyOutputMsg(Window, Queued);
    Tovan51GenerateDebugInfo(debug);
    Tovan51GenerateFiles(files);
    const int result = Tovan51PreprocessAndAssembleAll(sources, include, keep);

    char buffer[4096];
    int more = 0;
    std::string line;
    while (Tovan51GetOutputMsg(buffer, sizeof buffer, more)) {
        line = buffer;
        while (more && Tovan51GetOutputMsg(buffer, sizeof buffer, more))
            line += buffer;
        std::printf("%s\n", line.c_str());
    }
    // A status text the last line already ended with is not said twice.
    std::string status;
    Tovan51GetMsg(status);
    if (!status.empty() && !line.ends_with(status))
        std::printf("%s\n", status.c_str());
    return result == 0 ? 0 : 1;
}
