// drive-tovan51 [-c CODE] SOURCE
// Assembles SOURCE with the absolute assembler and prints its messages.
// Exit status: 0 no errors, 1 errors, 2 a file could not be opened (or the
// command line is wrong).

#include "toolchain/tovan51/tovan51.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int printText(const char *text)
{
    std::fputs(text, stdout);
    return 0;
}

int usage()
{
    std::fputs("usage: drive-tovan51 [-c CODE] SOURCE   (CODE 0 to 4, default 0)\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    int code = 0;
    const char *source = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-c") == 0) {
            if (i + 1 >= argc)
                return usage();
            std::string value = argv[++i];
            if (value.size() != 1 || value[0] < '0' || value[0] > '4')
                return usage();
            code = value[0] - '0';
        } else if (source == nullptr) {
            source = argv[i];
        } else {
            return usage();
        }
    }
    if (source == nullptr)
        return usage();
    int result = Tovan51v1Assemble(code, source, printText);
    std::fflush(stdout);
    if (result == 0)
        return 0;
    return result > 0 ? 1 : 2;
}
