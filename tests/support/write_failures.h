#pragma once
// Real write failures for tests of what a program does with its outputs
// when they cannot be written: a full file system, and a limit on the size
// of the files a process writes. Both hold for the programs the test
// starts, too.

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace suite_test {

// While it lives, no file this process or a program it starts writes can
// grow past the limit: a write beyond it fails with EFBIG ("File too
// large"), as one on a full disk fails, instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousAction_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousAction_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit previous_{};
    void (*previousAction_)(int) = SIG_DFL;
};

// A small file system of its own (tmpfs) mounted over a folder, which fill()
// then makes full: writes fail with ENOSPC ("No space left on device"). The
// mount lives in a mount namespace of this process (root's, or an ordinary
// user's own user namespace), so nothing outside sees it and it goes with
// the process whatever happens. Where neither can be had, mounted() is false
// and whyNot() says why.
class FullDisk {
public:
    FullDisk(const std::filesystem::path &folder, std::size_t bytes) : folder_(folder)
    {
        whyNot_ = ownMountNamespace();
        if (!whyNot_.empty())
            return;
        const std::string size = "size=" + std::to_string(bytes);
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, size.c_str()) != 0) {
            whyNot_ = std::string("mount tmpfs: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~FullDisk()
    {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool mounted() const { return mounted_; }
    const std::string &whyNot() const { return whyNot_; }

    // Takes every free byte but about spare (the file system counts whole
    // pages) with a file of its own.
    void fill(std::size_t spare = 0)
    {
        const std::string filler = (folder_ / ".filler").string();
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        static const char block[4096] = {};
        while (::write(fd, block, sizeof block) > 0) {}
        const off_t size = ::lseek(fd, 0, SEEK_END);
        ::ftruncate(fd, size > off_t(spare) ? size - off_t(spare) : 0);
        ::close(fd);
    }

private:
    static std::string ownMountNamespace()
    {
        static const std::string whyNot = [] {
            const uid_t uid = ::geteuid();
            const gid_t gid = ::getegid();
            if (::unshare(CLONE_NEWNS) != 0) {
                if (uid == 0 || ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                    return std::string("no mount namespace of its own: ") + std::strerror(errno);
                // The same user inside as outside, with the rights to mount.
                const auto put = [](const char *file, const std::string &text) {
                    const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
                    const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
                    if (fd >= 0)
                        ::close(fd);
                    return ok;
                };
                if (!put("/proc/self/setgroups", "deny") ||
                    !put("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
                    !put("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
                    return std::string("no user namespace of its own");
            }
            if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return std::string("mounts cannot be made private: ") + std::strerror(errno);
            return std::string();
        }();
        return whyNot;
    }

    std::filesystem::path folder_;
    std::string whyNot_;
    bool mounted_ = false;
};

}  // namespace suite_test
