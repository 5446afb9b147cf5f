// Makes a library through the librarian's exports and prints its lines.
//
//   drive-pask51 LIBFILE OBJECT...
//
// Exit 0 when the library was written.
#include "interfaces/paskomf51/paskomf51.h"

#include "platform/recording_router.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: drive-pask51 LIBFILE OBJECT...\n");
        return 2;
    }
    platform::RecordingRouter router;
    Pask51SetNotifyOutputMsg(1, 1328);
    const int made = Pask51MakeLibrary(argv[1], std::vector<std::string>(argv + 2, argv + argc));
    char buffer[4096];
    int more = 0;
    while (Pask51GetMsg(buffer, sizeof buffer, more)) {
        std::string line = buffer;
        while (more && Pask51GetMsg(buffer, sizeof buffer, more))
            line += buffer;
        std::printf("%s\n", line.c_str());
    }
    return made ? 0 : 1;
}
