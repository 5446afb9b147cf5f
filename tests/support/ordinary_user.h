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

// While it lives, this process acts with the ordinary user's rights where
// files are concerned (its effective user and group); root's come back
// with its end. For pieces that cannot run in a child process, such as a
// window's save. ok() is false when the rights could not be given up.
class ScopedOrdinaryUser {
public:
    ScopedOrdinaryUser()
    {
        const OrdinaryUser user = ordinaryUser();
        switched_ = ::geteuid() != user.uid;
        ok_ = !switched_ || (::setegid(user.gid) == 0 && ::seteuid(user.uid) == 0);
    }
    ~ScopedOrdinaryUser()
    {
        if (switched_) {
            (void)::seteuid(0);
            (void)::setegid(0);
        }
    }
    ScopedOrdinaryUser(const ScopedOrdinaryUser &) = delete;
    ScopedOrdinaryUser &operator=(const ScopedOrdinaryUser &) = delete;

    bool ok() const { return ok_; }

private:
    bool switched_ = false;
    bool ok_ = false;
};

// Makes the file the ordinary user's own and read-only for everyone.
inline bool makeReadOnlyForOrdinaryUser(const std::string &path)
{
    const OrdinaryUser user = ordinaryUser();
    return ::chown(path.c_str(), user.uid, user.gid) == 0 && ::chmod(path.c_str(), 0444) == 0;
}

}  // namespace suite_test
