#pragma once
// Runs a piece of a test with the rights of an ordinary user, for what only
// shows when they are not root's: a file the user may not write, a file of
// another user. Root runs the piece in a child process that has dropped its
// rights to those of nobody; any other user runs it in a child as itself.

#include <cstdio>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace suite_test {

struct OrdinaryUser {
    uid_t uid;
    gid_t gid;
};

// The user the pieces run as.
inline OrdinaryUser ordinaryUser()
{
    if (::geteuid() == 0)
        return {65534, 65534};
    return {::geteuid(), ::getegid()};
}

// Whether files of a user other than the pieces' can be made (only root
// can give a file away).
inline bool canMakeFilesOfAnotherUser() { return ::geteuid() == 0; }

struct PieceRun {
    bool ran = false;  // false: the rights could not be dropped here
    int status = -1;   // the piece's result
};

// The piece's result must fit an exit status (0 to 125).
inline PieceRun runAsOrdinaryUser(const std::function<int()> &piece)
{
    constexpr int CannotDrop = 126;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const OrdinaryUser user = ordinaryUser();
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(user.gid, user.gid, user.gid) != 0 ||
                                 ::setresuid(user.uid, user.uid, user.uid) != 0))
            ::_exit(CannotDrop);
        ::_exit(piece());
    }
    PieceRun run;
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return run;
    run.ran = WEXITSTATUS(status) != CannotDrop;
    run.status = WEXITSTATUS(status);
    return run;
}

}  // namespace suite_test
