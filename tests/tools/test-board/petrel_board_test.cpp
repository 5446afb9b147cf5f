// The test board in the stand-alone IDE's protocol, spoken to byte by byte
// on its pseudo-terminal as that IDE's link does.

#include "host_line.h"
#include "petrel_board.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace std::chrono_literals;
using testtools::HostLine;
using testtools::monitorFrame;
using testtools::PetrelBoard;

namespace {

// A download record as the IDE sends it.
std::string dataRecord(std::uint16_t address, const std::vector<std::uint8_t> &bytes)
{
    std::string record = monitorFrame(0, address, bytes);
    record.insert(record.size() - 1, "\r");
    return record;
}

// MOV A,#12H; BREAK (LCALL break); SJMP $; and at 10H: break: RET.
const std::vector<std::uint8_t> kProgram = {0x74, 0x12, 0x12, 0x00, 0x10, 0x80, 0xFE};

TEST(PetrelBoardLine, TakesADownloadRunsItAndReportsAtTheBreak)
{
    PetrelBoard board;
    board.setBreakAddress(0x0010);
    HostLine host(board.path());
    host.send(dataRecord(0x0000, kProgram));
    EXPECT_EQ(host.line(), ":0\r\n");
    host.send(dataRecord(0x0010, {0x22}));
    EXPECT_EQ(host.line(), ":0\r\n");
    host.send(":02000000\r\n");  // damaged
    EXPECT_EQ(host.line(), ":1\r\n");

    // Quiet after the download: the program runs, and stops at the break
    // with the call's address, the accumulator and the reset stack.
    const std::string registers = host.line();
    EXPECT_EQ(registers, monitorFrame(4, 0, {0x02, 0x00, 0x00, 0x12, 0x07, 0x00, 0x00, 0x00, 0x00}));
    // A NAK brings it again.
    host.send("\x15");
    EXPECT_EQ(host.line(), registers);
    host.send("\x06");
    // The internal RAM follows, 16 bytes a record, each answered.
    for (int address = 0; address < 0x100; address += 16) {
        const std::vector<std::uint8_t> ram(16, 0);  // the break call pushed nothing
        EXPECT_EQ(host.line(), monitorFrame(1, static_cast<std::uint16_t>(address), ram)) << address;
        host.send("\x06");
    }
    ASSERT_TRUE(board.waitFor(PetrelBoard::State::Stopped, 2s));
    EXPECT_EQ(board.stopped().pc, 0x0005);
    EXPECT_EQ(board.line().answers(), std::string("\x15\x06", 2) + std::string(16, '\x06'));
}

TEST(PetrelBoardLine, ABoardThatAnswersGarbageOrNothing)
{
    PetrelBoard board;
    board.setBreakAddress(0x0010);
    HostLine host(board.path());
    board.setDownloadManner(PetrelBoard::Manner::Garbage);
    board.setMonitorManner(PetrelBoard::Manner::Garbage);
    host.send(dataRecord(0x0000, kProgram));
    EXPECT_EQ(host.line(), "\x07#~:Z\r\n");
    board.setDownloadManner(PetrelBoard::Manner::Silent);
    host.send(dataRecord(0x0010, {0x22}));
    // No answer; but the program came, and its monitor records are damaged:
    // a NAK each time, kSends times.
    const std::string damaged = "~" + monitorFrame(4, 0, {0x02, 0x00, 0x00, 0x12, 0x07, 0x00, 0x00, 0x00, 0x00}, 1);
    for (int send = 0; send < PetrelBoard::kSends; ++send) {
        EXPECT_EQ(host.line(), damaged) << send;
        if (send + 1 == PetrelBoard::kSends)
            board.setMonitorManner(PetrelBoard::Manner::Silent);
        host.send("\x15");
    }
    EXPECT_TRUE(board.waitFor(PetrelBoard::State::Stopped, 3s));
    EXPECT_EQ(host.line(200ms), "");
}

}  // namespace
