// The test board on its pseudo-terminal, spoken to byte by byte, and the
// program test-board that serves one from another process.

#include "protocol.h"
#include "test_board.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace std::chrono_literals;
using namespace vantor;

extern char **environ;

namespace {

// The host's end of a board's line, raw.
class Line {
public:
    explicit Line(const std::string &path) : fd_(open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC))
    {
        termios t{};
        tcgetattr(fd_, &t);
        cfmakeraw(&t);
        tcsetattr(fd_, TCSANOW, &t);
    }
    ~Line()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    bool isOpen() const { return fd_ >= 0; }
    void send(const std::string &bytes)
    {
        ASSERT_EQ(write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // What arrives until `expected` bytes came or `quiet` passes without any.
    std::string receive(std::size_t expected, std::chrono::milliseconds quiet = 20s)
    {
        std::string got;
        while (got.size() < expected) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(quiet.count())) <= 0)
                break;
            char block[512];
            const ssize_t n = ::read(fd_, block, sizeof block);
            if (n <= 0)
                break;
            got.append(block, static_cast<std::size_t>(n));
        }
        return got;
    }

private:
    int fd_;
};

std::string commandLine(Command c, std::vector<std::uint8_t> data)
{
    return encodeFrame(static_cast<std::uint8_t>(c), data) + "\r";
}

std::string replyTo(Command c, std::uint8_t sequence, std::vector<std::uint8_t> data = {})
{
    data.insert(data.begin(), {sequence, static_cast<std::uint8_t>(Status::Done)});
    return encodeFrame(replyType(c), data);
}

}  // namespace

TEST(TestBoardLine, AnswersACommandOnlyOnceItsCrCame)
{
    testtools::TestBoard board;
    Line line(board.path());
    ASSERT_TRUE(line.isOpen());
    const std::string frame = encodeFrame(static_cast<std::uint8_t>(Command::HostMode), std::vector<std::uint8_t>{3});
    line.send(frame);
    EXPECT_EQ(line.receive(1, 100ms), "");
    line.send("\r");
    const std::string reply = replyTo(Command::HostMode, 3);
    EXPECT_EQ(line.receive(reply.size()), reply);
}

TEST(TestBoardLine, TakesADownloadAcknowledgingEachRecord)
{
    testtools::TestBoard board;
    Line line(board.path());
    line.send(commandLine(Command::PrepareDownload, {1, 0}));
    const std::string prepared = replyTo(Command::PrepareDownload, 1);
    ASSERT_EQ(line.receive(prepared.size()), prepared);
    // Two records, one with a bad checksum, the end record, then a CR.
    line.send("D\r");
    line.send(std::string("=\x01\x00\x20\x00\x5A\x85", 7));
    line.send(std::string("=\x01\x00\x21\x00\x5A\x85", 7));
    line.send(std::string(":\x00\x00\x00\x01\xFF", 6));
    EXPECT_EQ(line.receive(2), "..");
    board.inspect([](testtools::BoardMonitor &m) {
        EXPECT_EQ(m.code()[0x20], 0x5A);
        EXPECT_EQ(m.code()[0x21], 0xFF);
        EXPECT_EQ(m.recordsTaken(), 2u);
    });
}

TEST(TestBoardLine, ASilencedBoardAnswersNothing)
{
    testtools::TestBoard board;
    Line line(board.path());
    board.silence();
    line.send(commandLine(Command::Status, {1}));
    EXPECT_EQ(line.receive(1, 200ms), "");
    board.inspect([](testtools::BoardMonitor &m) { EXPECT_TRUE(m.commandLog().empty()); });
}

TEST(TestBoardProgram, PrintsItsDeviceAndServesUntilTerminated)
{
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string program = std::string(SUITE_BINARY_DIR) + "/bin/test-board";
    char *argv[] = {const_cast<char *>(program.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);

    FILE *printed = fdopen(out[0], "r");
    char path[256] = {};
    ASSERT_NE(std::fgets(path, sizeof path, printed), nullptr);
    std::fclose(printed);
    std::string device(path);
    ASSERT_FALSE(device.empty());
    EXPECT_EQ(device.back(), '\n');
    device.pop_back();
    {
        Line line(device);
        ASSERT_TRUE(line.isOpen()) << device;
        line.send(commandLine(Command::Status, {9}));
        const std::string reply = replyTo(Command::Status, 9, {static_cast<std::uint8_t>(ProgramState::Idle)});
        EXPECT_EQ(line.receive(reply.size()), reply);
    }
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
