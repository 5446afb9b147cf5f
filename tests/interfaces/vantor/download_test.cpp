// Text downloads, and ending a download from another thread.

#include "board_fixture.h"

#include <atomic>
#include <sstream>

using namespace vantortest;

namespace {

// Takes every character it receives into XDATA from 0000H on and answers
// each LF with '.'.
const char *const kReceiver = R"(
        org     0
        mov     scon,#50h
        mov     dptr,#0
loop:   jnb     ri,loop
        clr     ri
        mov     a,sbuf
        movx    @dptr,a
        inc     dptr
        cjne    a,#0ah,loop
        mov     sbuf,#2eh
wait:   jnb     ti,wait
        clr     ti
        sjmp    loop
)";

const std::string kText = "first line\nsecond\r\nthird\n";

std::string received(testtools::TestBoard &board, std::size_t n)
{
    std::string text;
    board.inspect([&](testtools::BoardMonitor &m) { text.assign(m.xdata().begin(), m.xdata().begin() + n); });
    return text;
}

// Each line gives 16 bytes, one data record in the hex file, so a program of n lines has n + 1
// records with the end record.
std::string bigProgram(int lines)
{
    std::ostringstream source;
    source << "        org     0\n";
    for (int line = 0; line < lines; ++line)
        source << "        db      1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\n";
    return source.str();
}

}  // namespace

TEST_F(VantorBoardTest, TextGoesLineByLineWithOrWithoutAcknowledge)
{
    // The call with -1 succeeds although the receiver answers with nothing but '.', so a negative
    // lineAck does not wait for a matching answer.
    const struct {
        int lineDelay;
        int charDelay;
        int lineAck;
    } cases[] = {{0, 0, '.'}, {2, 1, '.'}, {0, 0, -46}, {1, 0, -1}};
    const std::string path = scratch.write("text.txt", kText);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.lineDelay << " " << c.charDelay << " " << c.lineAck);
        load(kReceiver);
        ASSERT_EQ(VantorRun(0), 1);
        EXPECT_EQ(VantorDownloadAscii(path.c_str(), c.lineDelay, c.charDelay, c.lineAck), 1);
        // One message with nothing done yet, then one for each of the three lines.
        const std::vector<std::pair<unsigned, unsigned>> expected = {{0, 3}, {1, 3}, {2, 3}, {3, 3}};
        EXPECT_EQ(progress(), expected);
        // The call may return before the board has stored the last characters. The receiver adds
        // one to DPTR for each, starting from 0, and direct address 0x82 is its low byte, so it
        // reads 25 once the text is complete.
        ASSERT_TRUE(board.waitFor(
            [](testtools::BoardMonitor &m) { return m.core().state().direct[0x82] == kText.size(); }, kPatience));
        EXPECT_EQ(received(board, kText.size()), kText);
    }
}

TEST_F(VantorBoardTest, TextWhoseAcknowledgeNeverComesFails)
{
    load(kReceiver);
    ASSERT_EQ(VantorRun(0), 1);
    const std::string path = scratch.write("text.txt", kText);
    // The receiver sends '.' and never '!', so the wait after the first line fails, and a (0, 0)
    // message closes the download.
    EXPECT_EQ(VantorDownloadAscii(path.c_str(), 0, 0, '!'), 0);
    EXPECT_EQ(progress().front(), std::make_pair(0u, 3u));
    EXPECT_EQ(progress().back(), std::make_pair(0u, 0u));
}

TEST_F(VantorBoardTest, ADownloadEndsWhenTerminatedFromAnotherThread)
{
    // 400 records and the end record, in ten blocks, each acknowledge late.
    const std::string hex = scratch.assemble("big", bigProgram(400));
    board.setAcknowledgeDelay(5ms);
    std::atomic<int> result{-1};
    std::thread download([&] { result = VantorDownload(hex.c_str()); });
    // The second message shows that the download has moved past its start, so the terminate
    // request meets a running one.
    const bool blockDone = eventually([&] { return progress().size() >= 2; });
    VantorTerminateDownload();
    // Joined before the assertion, because leaving the test with a joinable thread would end the
    // whole program. From here on result is final.
    download.join();
    ASSERT_TRUE(blockDone);
    EXPECT_EQ(result, 0);
    const auto steps = progress();
    EXPECT_EQ(steps.front(), std::make_pair(0u, 401u));
    EXPECT_EQ(steps.back(), std::make_pair(0u, 0u));
    board.inspect([](testtools::BoardMonitor &m) { EXPECT_LT(m.recordsTaken(), 401u); });
}

TEST_F(VantorBoardTest, ATerminateWithNoDownloadRunningIsForgotten)
{
    // A request kept for later would end the next download at once. That one has two data records
    // and the end record, hence the 3 of 3 below.
    VantorTerminateDownload();
    const std::string hex = scratch.assemble("small", bigProgram(2));
    EXPECT_EQ(VantorDownload(hex.c_str()), 1);
    EXPECT_EQ(progress().back(), std::make_pair(3u, 3u));
}
