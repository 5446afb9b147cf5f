/*
 * Checks the debugger's page caches against a simulated board: what a read fetches, what a write
 * sends, and what happens when the board is silent. Each test loads a small program, works through
 * the caches, then compares the result with the board's own memory, seen through inspect, or with
 * the errors collected by the fixture. A read of internal data also fills the SFR page, and a
 * write there sends both, so the tests watch the two together.
 */
#include "plover51/debug/mem_page_cache.h"
#include "target_fixture.h"

#include "core51/core51.h"

#include <gtest/gtest.h>

using namespace plover51;
using namespace debugtest;

namespace {

// 30H and P1 set, then a loop at 0006H.
const char *const kProgram = "        org 0\n"
                             "        mov 30h,#5Ah\n"
                             "        mov p1,#3Ch\n"
                             "loop:   sjmp loop\n";
constexpr unsigned kLoop = 0x0006;

class BoardPagesTest : public BoardTest {
protected:
    MemPageCaches caches{target(false)};
};

}  // namespace

TEST_F(BoardPagesTest, TheCoreImageFillsTheInternalAndTheSfrPage)
{
    load(kProgram);
    // Stopped at the loop: the breakpoint family of calls reads.
    ASSERT_EQ(VantorSetBP(kLoop), 1);
    ASSERT_EQ(VantorRun(0), 1);
    ASSERT_TRUE(waitForStop());
    debugState = 2;

    std::uint8_t byte = 0;
    ASSERT_TRUE(caches.ReadByte(IDataSpace, 0x30, byte));
    EXPECT_EQ(byte, 0x5A);
    const MemPage &sfr = *caches.cache(SfrSpace).page(0);
    // 90H is the address of P1, which the program set to 3CH.
    EXPECT_EQ(sfr.bytes[0x90], 0x3C);
    EXPECT_FALSE(sfr.loaded) << "only the page asked for counts as read";
    EXPECT_TRUE(caches.cache(IDataSpace).page(0)->loaded);
    EXPECT_TRUE(errors.empty());
}

TEST_F(BoardPagesTest, WritesReachTheBoardExceptInCodeMemory)
{
    load(kProgram);
    board.inspect([](testtools::BoardMonitor &m) {
        m.xdata()[0x122] = 0x11;
        m.core().state().direct[0x90] = 0x3C;
    });
    // At the entry: the monitor family of calls.
    caches.AddRef(XDataSpace, 0x0123);
    caches.WriteByte(XDataSpace, 0x0123, 0x99);
    // The SFR page was never read: the image sends the board's own SFRs.
    caches.WriteByte(IDataSpace, 0x31, 0x42);
    caches.AddRef(CodeSpace, 0x0001);
    caches.WriteByte(CodeSpace, 0x0001, 0xEE);

    board.inspect([](testtools::BoardMonitor &m) {
        EXPECT_EQ(m.xdata()[0x123], 0x99);
        // The neighbour in the same page keeps its value, so writing one byte does not spoil the
        // rest of the page.
        EXPECT_EQ(m.xdata()[0x122], 0x11);
        EXPECT_EQ(m.core().state().direct[0x31], 0x42);
        EXPECT_EQ(m.core().state().direct[0x90], 0x3C);
        // The first instruction, mov 30h,#5Ah, assembles to 75 30 5A, so address 1 still holds its
        // operand 30H and not the EEH written to the cache.
        EXPECT_EQ(m.code()[0x0001], 0x30);
    });
    EXPECT_TRUE(errors.empty());
}

TEST_F(BoardPagesTest, ABoardThatDoesNotAnswerIsReportedAndNotWrittenOver)
{
    load(kProgram);
    caches.AddRef(XDataSpace, 0x0200);
    board.silence();
    std::uint8_t byte = 0x77;
    EXPECT_FALSE(caches.ReadByte(XDataSpace, 0x0200, byte));
    EXPECT_EQ(errors, std::vector<std::string>{"Cannot read memory page"});
    // The page is still not loaded, so the write tries to read it first and reports the same error
    // a second time.
    caches.WriteByte(XDataSpace, 0x0200, 0x01);
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors.back(), "Cannot read memory page");
}
