// test-board [--petrel [--break ADDRESS]]: a test board on a new
// pseudo-terminal, in the board-monitor protocol or, with --petrel, in the
// stand-alone IDE's own (ADDRESS, hexadecimal: where the program's `break`
// label is). Prints the device path on a line of its own, then serves until
// SIGTERM, SIGINT or SIGHUP, or until the process that started it ends.

#include "petrel_board.h"
#include "test_board.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <sys/prctl.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    bool petrel = false;
    long breakAddress = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--petrel") == 0) {
            petrel = true;
        } else if (std::strcmp(argv[i], "--break") == 0 && i + 1 < argc) {
            char *end = nullptr;
            breakAddress = std::strtol(argv[++i], &end, 16);
            if (*end != '\0' || breakAddress < 0 || breakAddress > 0xFFFF)
                breakAddress = -2;
        } else {
            breakAddress = -2;
        }
    }
    if (breakAddress == -2 || (breakAddress >= 0 && !petrel)) {
        std::fputs("usage: test-board [--petrel [--break ADDRESS]]\n", stderr);
        return 2;
    }
    // Held for sigwait; blocked before any thread starts, so every thread
    // inherits the mask.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGTERM);
    sigaddset(&endSignals, SIGINT);
    sigaddset(&endSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent)
        return 0;  // the parent ended before it could be watched
    try {
        std::unique_ptr<testtools::TestBoard> board;
        std::unique_ptr<testtools::PetrelBoard> petrelBoard;
        std::string path;
        if (petrel) {
            petrelBoard = std::make_unique<testtools::PetrelBoard>();
            if (breakAddress >= 0)
                petrelBoard->setBreakAddress(static_cast<std::uint16_t>(breakAddress));
            path = petrelBoard->path();
        } else {
            board = std::make_unique<testtools::TestBoard>();
            path = board->path();
        }
        std::printf("%s\n", path.c_str());
        std::fflush(stdout);
        int signal = 0;
        sigwait(&endSignals, &signal);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "test-board: %s\n", e.what());
        return 1;
    }
    return 0;
}
