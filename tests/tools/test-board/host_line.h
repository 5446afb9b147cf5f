#pragma once
// The host's end of a test board's line, raw, for the boards' own tests.

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace testtools {

class HostLine {
public:
    explicit HostLine(const std::string &path) : fd_(open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC))
    {
        termios t{};
        tcgetattr(fd_, &t);
        cfmakeraw(&t);
        tcsetattr(fd_, TCSANOW, &t);
    }
    ~HostLine()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    HostLine(const HostLine &) = delete;
    HostLine &operator=(const HostLine &) = delete;

    bool isOpen() const { return fd_ >= 0; }
    void send(const std::string &bytes)
    {
        ASSERT_EQ(write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // What arrives until `expected` bytes came or `quiet` passes without any.
    std::string receive(std::size_t expected, std::chrono::milliseconds quiet = std::chrono::seconds(20))
    {
        std::string got;
        while (got.size() < expected && wait(quiet)) {
            char block[512];
            const ssize_t n = ::read(fd_, block, std::min(sizeof block, expected - got.size()));
            if (n <= 0)
                break;
            got.append(block, static_cast<std::size_t>(n));
        }
        return got;
    }
    // The bytes up to and including the next LF, or what came before a
    // quiet time.
    std::string line(std::chrono::milliseconds quiet = std::chrono::seconds(5))
    {
        std::string got;
        char c = 0;
        while (c != '\n' && wait(quiet) && ::read(fd_, &c, 1) == 1)
            got += c;
        return got;
    }

private:
    bool wait(std::chrono::milliseconds quiet)
    {
        pollfd p{fd_, POLLIN, 0};
        return poll(&p, 1, static_cast<int>(quiet.count())) > 0;
    }

    int fd_;
};

}  // namespace testtools
