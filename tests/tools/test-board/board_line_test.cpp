// The test board on its pseudo-terminal, spoken to byte by byte, and the
// program test-board that serves one from another process.

#include "host_line.h"
#include "protocol.h"
#include "test_board.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace std::chrono_literals;
using namespace vantor;

extern char **environ;

namespace {

using Line = testtools::HostLine;

// The CR is not part of the encoded frame; it is what makes the board act on it.
std::string commandLine(Command c, std::vector<std::uint8_t> data)
{
    return encodeFrame(static_cast<std::uint8_t>(c), data) + "\r";
}

// Builds the expected reply in the order execute() uses: sequence number, status, then the data.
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
    // Silence for 100 ms shows that the complete frame alone draws no reply.
    EXPECT_EQ(line.receive(1, 100ms), "");
    line.send("\r");
    const std::string reply = replyTo(Command::HostMode, 3);
    EXPECT_EQ(line.receive(reply.size()), reply);
}

TEST(TestBoardLine, TakesADownloadAcknowledgingEachRecord)
{
    testtools::TestBoard board;
    Line line(board.path());
    // The 1 is the sequence number, the 0 selects code memory as the target.
    line.send(commandLine(Command::PrepareDownload, {1, 0}));
    const std::string prepared = replyTo(Command::PrepareDownload, 1);
    ASSERT_EQ(line.receive(prepared.size()), prepared);
    // Two records, one with a bad checksum, the end record, then a CR.
    line.send("D\r");
    // The length is given because the record contains zero bytes, at which a plain C string would
    // end. After the mark come count 1, address 0x0020, type 0 and the data; 0x01 + 0x20 + 0x5A +
    // 0x85 = 0x100, so the checksum holds.
    line.send(std::string("=\x01\x00\x20\x00\x5A\x85", 7));
    // The address is one higher but the checksum is the same, so the sum is 0x101 and the record
    // is refused.
    line.send(std::string("=\x01\x00\x21\x00\x5A\x85", 7));
    line.send(std::string(":\x00\x00\x00\x01\xFF", 6));
    // The dots belong to the first record and the end record; the damaged one gets none.
    EXPECT_EQ(line.receive(2), "..");
    board.inspect([](testtools::BoardMonitor &m) {
        EXPECT_EQ(m.code()[0x20], 0x5A);
        // Still the 0xFF the memory was filled with at the start, so the refused record wrote
        // nothing.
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
    // The empty log shows that the command was not carried out at all, not merely left unanswered.
    board.inspect([](testtools::BoardMonitor &m) { EXPECT_TRUE(m.commandLog().empty()); });
}

// The program test-board started with the arguments; its device path.
struct Spawned {
    pid_t pid = 0;
    std::string device;
};
Spawned spawnBoard(std::vector<std::string> arguments)
{
    Spawned board;
    int out[2];
    if (pipe(out) != 0)
        return board;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end, so the parent can read the path it
    // prints.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    arguments.insert(arguments.begin(), std::string(SUITE_BINARY_DIR) + "/bin/test-board");
    // These pointers lead into the strings of arguments, so the program's path has to be inserted
    // before they are taken.
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&board.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end open, fgets would see no end of file and would hang on a
    // child that exits without printing.
    close(out[1]);
    FILE *printed = fdopen(out[0], "r");
    char path[256] = {};
    // fgets keeps the newline. A child that prints nothing yields null here and leaves device
    // empty, which is how a refused start shows.
    if (spawned == 0 && std::fgets(path, sizeof path, printed) != nullptr)
        board.device = path;
    std::fclose(printed);
    return board;
}

// Ends it as a terminal's close would; its exit status.
int terminate(const Spawned &board)
{
    int status = -1;
    // The wait also reaps the child. A death by the signal itself gives -1, so a result of 0 means
    // that the program handled SIGTERM and exited normally.
    if (kill(board.pid, SIGTERM) != 0 || waitpid(board.pid, &status, 0) != board.pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(TestBoardProgram, PrintsItsDeviceAndServesUntilTerminated)
{
    const Spawned board = spawnBoard({});
    std::string device = board.device;
    ASSERT_FALSE(device.empty());
    EXPECT_EQ(device.back(), '\n');
    // The newline is not part of the device's name and would make the open fail.
    device.pop_back();
    {
        Line line(device);
        ASSERT_TRUE(line.isOpen()) << device;
        line.send(commandLine(Command::Status, {9}));
        const std::string reply = replyTo(Command::Status, 9, {static_cast<std::uint8_t>(ProgramState::Idle)});
        EXPECT_EQ(line.receive(reply.size()), reply);
    }
    EXPECT_EQ(terminate(board), 0);
}

TEST(TestBoardProgram, ServesTheStandAloneIdesProtocolWhenAsked)
{
    const Spawned board = spawnBoard({"--petrel", "--break", "10"});
    ASSERT_FALSE(board.device.empty());
    {
        Line line(board.device.substr(0, board.device.size() - 1));
        ASSERT_TRUE(line.isOpen());
        // One data byte 0x00 for address 0: the count 0x01 and the checksum 0xFF add up to 0x100,
        // so the answer is the one for a good record.
        line.send(":0100000000FF\r\n");
        EXPECT_EQ(line.receive(4), ":0\r\n");
    }
    EXPECT_EQ(terminate(board), 0);
    // A break address goes only with --petrel.
    const Spawned refused = spawnBoard({"--break", "10"});
    EXPECT_EQ(refused.device, "");
    int status = 0;
    // This program ends by itself, so it is waited for without a signal.
    ASSERT_EQ(waitpid(refused.pid, &status, 0), refused.pid);
    EXPECT_EQ(WEXITSTATUS(status), 2);
}
