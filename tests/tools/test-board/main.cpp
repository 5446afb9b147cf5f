// test-board: a test board on a new pseudo-terminal. Prints the device
// path on a line of its own, then serves until SIGTERM, SIGINT or SIGHUP,
// or until the process that started it ends.

#include "test_board.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <sys/prctl.h>
#include <unistd.h>

int main()
{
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
        testtools::TestBoard board;
        std::printf("%s\n", board.path().c_str());
        std::fflush(stdout);
        int signal = 0;
        sigwait(&endSignals, &signal);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "test-board: %s\n", e.what());
        return 1;
    }
    return 0;
}
