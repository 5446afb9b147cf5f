#pragma once
// A file the test cannot read, or a folder it cannot read or write in,
// also when the tests run as root: its mode grants nobody anything, and
// while the object lives the calling thread's effective capabilities lack
// the two that override file modes (they come back with the object; the
// permitted set is left alone).

#include <filesystem>
#include <linux/capability.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace suite_test {

class LockedPath {
public:
    explicit LockedPath(std::filesystem::path path) : path_(std::move(path))
    {
        std::filesystem::permissions(path_, std::filesystem::perms::none);
        ::syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        ::syscall(SYS_capset, &header_, lowered);
    }
    ~LockedPath()
    {
        ::syscall(SYS_capset, &header_, saved_);
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    }
    LockedPath(const LockedPath &) = delete;
    LockedPath &operator=(const LockedPath &) = delete;

    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
};

}  // namespace suite_test
