// The library through the serial link against the test board: downloads,
// runs, the breakpoint and its stop report, steps, memory and the core
// image, the program's serial line, resets.

#include "board_fixture.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace vantortest;
using vantor::ProgramState;

namespace {

// A program of `lines` data records of 16 bytes each from 0100H on, the
// byte at address a being a & 0FFH.
std::string dataProgram(int lines)
{
    std::ostringstream source;
    source << "        org     100h\n";
    for (int line = 0; line < lines; ++line) {
        source << "        db      ";
        for (int i = 0; i < 16; ++i)
            source << ((line * 16 + i) & 0xFF) << (i < 15 ? "," : "\n");
    }
    return source.str();
}

// A snapshot taken inside inspect; a running program may have moved on by the time the caller
// looks at it.
ProgramState stateOf(testtools::TestBoard &board)
{
    ProgramState state{};
    board.inspect([&](testtools::BoardMonitor &m) { state = m.state(); });
    return state;
}

std::uint8_t xdataAt(testtools::TestBoard &board, unsigned address)
{
    std::uint8_t value = 0;
    board.inspect([&](testtools::BoardMonitor &m) { value = m.xdata()[address]; });
    return value;
}

// Stopped at the store of the counting program, the count (R7) still 0.
class VantorStoppedTest : public VantorBoardTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because load and the calls below need the board and the link
        // it prepares.
        VantorBoardTest::SetUp();
        load(kCounterProgram);
        ASSERT_EQ(VantorSetBP(kStore), 1);
        ASSERT_EQ(VantorHostMode(), 1);
        ASSERT_EQ(VantorRun(0), 1);
        ASSERT_TRUE(waitForStops(1));
        // Drops the report of this stop, so that a test's waitForStops(1) waits for the next one.
        router.clear();
    }
};

}  // namespace

TEST_F(VantorBoardTest, DownloadReportsItsProgressAndFillsCodeMemory)
{
    // 100 data records and the end record: blocks of 32 records.
    const std::string hex = scratch.assemble("data", dataProgram(100));
    ASSERT_EQ(VantorDownload(hex.c_str()), 1);
    // Pairs of records done and records in all: one at the start, then one after each block, 32 +
    // 32 + 32 + 5 making 101.
    const std::vector<std::pair<unsigned, unsigned>> expected = {{0, 101}, {32, 101}, {64, 101}, {96, 101}, {101, 101}};
    EXPECT_EQ(progress(), expected);
    const auto image = hexImage(hex);
    // 100 records of 16 bytes fill 0100H to 073FH. The bytes at 00FFH and 0740H, just outside,
    // must still be FFH.
    ASSERT_EQ(image.size(), 1600u);
    board.inspect([&](testtools::BoardMonitor &m) {
        for (const auto &[address, value] : image)
            ASSERT_EQ(m.code()[address], value) << std::hex << address;
        EXPECT_EQ(m.code()[0xFF], 0xFF);
        EXPECT_EQ(m.code()[0x740], 0xFF);
        EXPECT_EQ(m.state(), ProgramState::Idle);
    });
}

TEST_F(VantorBoardTest, BurningFillsTheEepromAndLeavesCodeMemory)
{
    const std::string hex = scratch.assemble("data", dataProgram(3));
    ASSERT_EQ(VantorBurnMallowEEPROM(hex.c_str()), 1);
    // Three data records and the end record make four.
    EXPECT_EQ(progress().back(), std::make_pair(4u, 4u));
    board.inspect([&](testtools::BoardMonitor &m) {
        for (const auto &[address, value] : hexImage(hex)) {
            ASSERT_EQ(m.eeprom()[address], value);
            // The data run from 00H to 2FH, so an FFH in code memory cannot be mistaken for a
            // burnt byte.
            ASSERT_EQ(m.code()[address], 0xFF);
        }
    });
}

TEST_F(VantorBoardTest, AFileThatCannotBeReadFailsWithTheFailureNotice)
{
    // One path names nothing and the other a directory, which exists but cannot be read as a file.
    // Both give the single notice 0 of 0.
    for (const std::string &path : {(scratch.path() / "missing.hex").string(), scratch.path().string()}) {
        router.clear();
        EXPECT_EQ(VantorDownload(path.c_str()), 0);
        EXPECT_EQ(progress(), (std::vector<std::pair<unsigned, unsigned>>{{0, 0}}));
    }
    EXPECT_EQ(VantorDownload(nullptr), 0);
}

// srec_cat starts its files with a linear-address record for 0000: the
// board takes data and end records only, so address records that keep the
// data within 64 KB are applied by the host and not sent, and a file the
// simulator loads goes to the board too. A file whose data leave 64 KB is
// refused before anything is sent.
TEST_F(VantorBoardTest, AddressRecordsWithinSixtyFourKilobytesAreAppliedByTheHost)
{
    const std::string bin = scratch.write("data.bin", "\x11\x22\x33\x44");
    const std::string fromSrecCat = (scratch.path() / "srec.hex").string();
    ASSERT_EQ(std::system((std::string(SUITE_TOOL_SREC_CAT) + " " + bin + " -binary -offset 0x100 -o " + fromSrecCat +
                           " -intel")
                              .c_str()),
              0);
    std::string firstRecord;
    std::getline(std::ifstream(fromSrecCat), firstRecord);
    // Makes sure the file really starts with the address record this test is about; without one,
    // the download would prove nothing.
    ASSERT_EQ(firstRecord.substr(0, 15), ":020000040000FA");
    const std::string segment =
        scratch.write("segment.hex", ":0200000201F00B\r\n:02001000AABB89\r\n:0400000500000100F6\r\n:00000001FF\r\n");
    ASSERT_EQ(VantorDownload(fromSrecCat.c_str()), 1);
    ASSERT_EQ(VantorDownload(segment.c_str()), 1);
    // Looking after both downloads also shows that the second leaves the bytes of the first in
    // place.
    board.inspect([](testtools::BoardMonitor &m) {
        EXPECT_EQ(m.code()[0x100], 0x11);
        EXPECT_EQ(m.code()[0x103], 0x44);
        EXPECT_EQ(m.code()[0x1F10], 0xAA);  // segment 01F0H: 1F00H + 10H
        EXPECT_EQ(m.code()[0x1F11], 0xBB);
    });

    // The data leave the 64 KB in three ways: by linear address 0001, by segment F000H, where
    // F0000H + 1000H is F1000H, and by two bytes that start at FFFFH.
    for (const char *text :
         {":020000040001F9\r\n:01000000AA55\r\n:00000001FF\r\n", ":02000002F0000C\r\n:0110000011DE\r\n:00000001FF\r\n",
          ":02FFFF00AABB9B\r\n:00000001FF\r\n"}) {
        SCOPED_TRACE(text);
        router.clear();
        // The board's record count is taken before and after the call; an equal count shows that
        // the file was refused before any record went out.
        std::size_t taken = 0;
        board.inspect([&](testtools::BoardMonitor &m) { taken = m.recordsTaken(); });
        EXPECT_EQ(VantorDownload(scratch.write("beyond.hex", text).c_str()), 0);
        EXPECT_EQ(progress(), (std::vector<std::pair<unsigned, unsigned>>{{0, 0}}));
        board.inspect([&](testtools::BoardMonitor &m) { EXPECT_EQ(m.recordsTaken(), taken); });
    }
}

TEST_F(VantorBoardTest, ARecordTheBoardRefusesFailsTheDownload)
{
    // A bad checksum in the second record: no acknowledge comes.
    const std::string hex = scratch.write("bad.hex", ":0100000011EE\r\n:0100010022FF\r\n:00000001FF\r\n");
    EXPECT_EQ(VantorDownload(hex.c_str()), 0);
    EXPECT_EQ(progress().front(), std::make_pair(0u, 3u));
    EXPECT_EQ(progress().back(), std::make_pair(0u, 0u));
}

TEST_F(VantorBoardTest, RunStartsTheProgramAtItsEntryAndHostModeHaltsIt)
{
    load(kCounterProgram);
    ASSERT_EQ(VantorRun(0), 1);
    // More than 10 in the counter's external byte means that the loop has gone round, not merely
    // that the program was started.
    ASSERT_TRUE(board.waitFor([](testtools::BoardMonitor &m) { return m.xdata()[0x100] > 10; }, kPatience));
    EXPECT_EQ(stateOf(board), ProgramState::Running);
    ASSERT_EQ(VantorHostMode(), 1);
    EXPECT_EQ(stateOf(board), ProgramState::Idle);
    // The count is read after the halt and again 20 ms later; a program still running would have
    // changed it.
    const std::uint8_t count = xdataAt(board, 0x100);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(xdataAt(board, 0x100), count);
    // Halting through host mode is not a stop at a breakpoint, so no report may come.
    EXPECT_TRUE(stops().empty());
}

TEST_F(VantorBoardTest, TheBreakpointStopsTheProgramOnceAndIsReported)
{
    load(kCounterProgram);
    ASSERT_EQ(VantorSetBP(kStore), 1);
    ASSERT_EQ(VantorHostMode(), 1);
    ASSERT_EQ(VantorRun(0), 1);
    ASSERT_TRUE(waitForStops(1));
    EXPECT_EQ(stops(), std::vector<unsigned>{kStore});
    board.inspect([](testtools::BoardMonitor &m) {
        EXPECT_EQ(m.state(), ProgramState::Stopped);
        EXPECT_EQ(m.core().state().pc, static_cast<int>(kStore));
        // The breakpoint is used up by the stop. Code that wants to stop there again has to set it
        // anew.
        EXPECT_FALSE(m.breakpoint().has_value());
    });
}

TEST_F(VantorBoardTest, ABreakpointAtTheEntryStopsBeforeTheFirstInstruction)
{
    load(kCounterProgram);
    ASSERT_EQ(VantorSetBP(kStart), 1);
    ASSERT_EQ(VantorHostMode(), 1);
    ASSERT_EQ(VantorRun(kStart), 1);
    ASSERT_TRUE(waitForStops(1));
    EXPECT_EQ(stops(), std::vector<unsigned>{kStart});
    // Direct address 81H is SP. It still has its reset value 07H, whereas at the store the program
    // has it at 60H.
    board.inspect([](testtools::BoardMonitor &m) { EXPECT_EQ(m.core().state().direct[0x81], 0x07); });
}

TEST_F(VantorBoardTest, AClearedBreakpointDoesNotStopTheProgram)
{
    load(kCounterProgram);
    ASSERT_EQ(VantorSetBP(kStore), 1);
    ASSERT_EQ(VantorClearBP(), 1);
    board.inspect([](testtools::BoardMonitor &m) { EXPECT_FALSE(m.breakpoint().has_value()); });
    ASSERT_EQ(VantorRun(0), 1);
    // The program has passed the store, where the breakpoint was, more than ten times.
    ASSERT_TRUE(board.waitFor([](testtools::BoardMonitor &m) { return m.xdata()[0x100] > 10; }, kPatience));
    EXPECT_EQ(stateOf(board), ProgramState::Running);
}

TEST_F(VantorStoppedTest, SingleStepsReportEachNextInstruction)
{
    // From the store the loop goes increment, jump, loop head and store again, and each report
    // names the instruction that comes next, not the one just done.
    for (unsigned pc : {kIncrement, kJump, kLoop, kStore}) {
        ASSERT_EQ(VantorBpSingleStep(), 1);
        ASSERT_TRUE(waitForStops(1));
        EXPECT_EQ(stops(), std::vector<unsigned>{pc});
        // Without this, waitForStops(1) in the next round would be satisfied by the report already
        // seen.
        router.clear();
    }
    // Four steps are one full round, so R7 has been raised once.
    board.inspect([](testtools::BoardMonitor &m) { EXPECT_EQ(m.core().state().direct[7], 1); });
}

TEST_F(VantorStoppedTest, ANewBreakpointLetsTheProgramRunOnToIt)
{
    ASSERT_EQ(VantorBpNewBP(kJump), 1);
    ASSERT_TRUE(waitForStops(1));
    EXPECT_EQ(stops(), std::vector<unsigned>{kJump});
    // At the same address again: the program goes round the loop once.
    router.clear();
    ASSERT_EQ(VantorBpNewBP(kJump), 1);
    ASSERT_TRUE(waitForStops(1));
    EXPECT_EQ(stops(), std::vector<unsigned>{kJump});
    // R7 was 1 at the first stop. A breakpoint that struck at once, before the jump was carried
    // out, would leave it at 1 instead of 2.
    board.inspect([](testtools::BoardMonitor &m) { EXPECT_EQ(m.core().state().direct[7], 2); });
}

TEST_F(VantorStoppedTest, ContinueRunsOnAndStepsNeedAStop)
{
    // The stop in SetUp used up the breakpoint, so the program is not caught at the store again.
    ASSERT_EQ(VantorBpContinue(), 1);
    ASSERT_TRUE(board.waitFor([](testtools::BoardMonitor &m) { return m.xdata()[0x100] > 10; }, kPatience));
    EXPECT_EQ(stateOf(board), ProgramState::Running);
    // Running, the board refuses what needs a stopped program.
    EXPECT_EQ(VantorBpContinue(), 0);
    EXPECT_EQ(VantorBpSingleStep(), 0);
    EXPECT_EQ(VantorBpNewBP(kJump), 0);
    EXPECT_TRUE(stops().empty());
}

TEST_F(VantorStoppedTest, ProgramResetWorksStoppedAndTheFallbackWhileRunning)
{
    EXPECT_EQ(VantorBpProgramReset(), 1);
    board.inspect([](testtools::BoardMonitor &m) {
        EXPECT_EQ(m.state(), ProgramState::Idle);
        EXPECT_EQ(m.core().state().pc, 0);
        EXPECT_EQ(m.core().state().direct[0x81], 0x07);
    });
    ASSERT_EQ(VantorRun(0), 1);
    // While the program runs, the Bp reset is refused and changes nothing; VantorProgramReset is
    // the one that works in this state.
    EXPECT_EQ(VantorBpProgramReset(), 0);
    EXPECT_EQ(stateOf(board), ProgramState::Running);
    EXPECT_EQ(VantorProgramReset(), 1);
    board.inspect([](testtools::BoardMonitor &m) {
        EXPECT_EQ(m.state(), ProgramState::Idle);
        EXPECT_EQ(m.core().state().pc, 0);
    });
}

TEST_F(VantorBoardTest, ExternalDataPagesAreWrittenAndReadInEitherFamily)
{
    load(kCounterProgram);
    std::array<unsigned char, VANTOR_PAGE_SIZE> page{};
    // Descending values differ at every offset, so a shifted or reversed page would show.
    for (std::size_t i = 0; i < page.size(); ++i)
        page[i] = static_cast<unsigned char>(0xFF - i);
    ASSERT_EQ(VantorMonWriteXDataMemPage(0x7F, page.data()), 1);
    board.inspect([&](testtools::BoardMonitor &m) {
        // Page 7FH covers 7F00H to 7FFFH. The bytes on either side, 7EFFH and 8000H, show that the
        // write keeps to its page.
        EXPECT_TRUE(std::equal(page.begin(), page.end(), m.xdata().begin() + 0x7F00));
        EXPECT_EQ(m.xdata()[0x7EFF], 0);
        EXPECT_EQ(m.xdata()[0x8000], 0);
        // Planted on the board directly, so that the read below does not depend on a write by the
        // library: 1234H is page 12H, offset 34H.
        m.xdata()[0x1234] = 0x5A;
    });
    std::array<unsigned char, VANTOR_PAGE_SIZE> back{};
    ASSERT_EQ(VantorMonReadXDataMemPage(0x7F, back.data()), 1);
    EXPECT_EQ(back, page);
    ASSERT_EQ(VantorBpReadXDataMemPage(0x12, back.data()), 1);
    EXPECT_EQ(back[0x34], 0x5A);
    page.fill(0x11);
    ASSERT_EQ(VantorBpWriteXDataMemPage(0xFF, page.data()), 1);
    // The last byte of the last page, the highest address there is.
    EXPECT_EQ(xdataAt(board, 0xFFFF), 0x11);
}

TEST_F(VantorBoardTest, CodePagesAreReadInEitherFamily)
{
    load(kCounterProgram);
    std::array<unsigned char, VANTOR_PAGE_SIZE> page{};
    ASSERT_EQ(VantorMonReadCodeMemPage(0, page.data()), 1);
    // The jump is stored as its opcode and then the target, high byte first, so the low byte of
    // kStart is at offset 2.
    EXPECT_EQ(page[0], 0x02);  // ljmp start
    EXPECT_EQ(page[2], kStart);
    EXPECT_EQ(page[kJump], 0x80);  // sjmp loop
    // The short jump takes two bytes and ends the program; behind it code memory is still FFH.
    EXPECT_EQ(page[kJump + 2], 0xFF);
    ASSERT_EQ(VantorBpReadCodeMemPage(0xFF, page.data()), 1);
    EXPECT_EQ(page[0xFF], 0xFF);
}

TEST_F(VantorStoppedTest, TheCoreImageShowsAndChangesTheChip)
{
    // The image holds 256 bytes of internal RAM by address, then the special function registers
    // from 80H on. ACC at E0H is therefore at 256 + 60H = 352, and the whole image is 384 bytes
    // long.
    constexpr std::size_t kAcc = 256 + 0xE0 - 0x80, kSp = 256 + 0x81 - 0x80, kDph = 256 + 0x83 - 0x80,
                          kP1 = 256 + 0x90 - 0x80;
    std::array<unsigned char, VANTOR_CORE_IMAGE_SIZE> image{};
    ASSERT_EQ(VantorBpReadCore(image.data()), 1);
    EXPECT_EQ(image[7], 0);  // R7, the count
    EXPECT_EQ(image[kSp], 0x60);
    EXPECT_EQ(image[kDph], 0x01);
    EXPECT_EQ(image[kP1], 0xFF);
    // The image is written back whole, so it is first read and then changed in a few places; all
    // other bytes keep the chip's values.
    image[7] = 0x42;
    image[kAcc] = 0x55;
    // Offsets below 256 mean RAM, so C0H here is the indirect byte and not the special function
    // register of the same address, which would be at 256 + 40H.
    image[0xC0] = 0xA7;  // indirect RAM C0H
    image[kP1] = 0x3C;
    ASSERT_EQ(VantorBpWriteCore(image.data()), 1);
    board.inspect([](testtools::BoardMonitor &m) {
        EXPECT_EQ(m.core().state().direct[7], 0x42);
        EXPECT_EQ(m.core().ReadIndirect(0xC0), 0xA7);
        EXPECT_EQ(m.core().state().direct[0x90], 0x3C);
    });
    // The program goes on with what was written: the store takes ACC.
    ASSERT_EQ(VantorBpSingleStep(), 1);
    ASSERT_TRUE(waitForStops(1));
    EXPECT_EQ(xdataAt(board, 0x100), 0x55);
    std::array<unsigned char, VANTOR_CORE_IMAGE_SIZE> again{};
    ASSERT_EQ(VantorBpReadCore(again.data()), 1);
    EXPECT_EQ(again[0xC0], 0xA7);
    // The step carried out the store alone, so R7 still has the value written and not one more.
    EXPECT_EQ(again[7], 0x42);
}

TEST_F(VantorBoardTest, TheMonitorFamilyReadsAndWritesTheCoreBeforeAStart)
{
    load(kCounterProgram);
    std::array<unsigned char, VANTOR_CORE_IMAGE_SIZE> image{};
    ASSERT_EQ(VantorMonReadCore(image.data()), 1);
    // Offset 257 is SP again, reckoned as in the test above.
    EXPECT_EQ(image[0x81 - 0x80 + 256], 0x07);  // SP after reset
    image[0x30] = 0x99;
    ASSERT_EQ(VantorMonWriteCore(image.data()), 1);
    board.inspect([](testtools::BoardMonitor &m) { EXPECT_EQ(m.core().state().direct[0x30], 0x99); });
}

TEST_F(VantorBoardTest, TheProgramsSerialOutputReachesTheTerminal)
{
    // The program sets TI itself at the start, because its first wait would otherwise never end:
    // nothing has been sent yet that could set it.
    load(R"(
        org     0
        mov     scon,#50h
        setb    ti
        mov     dptr,#text
next:   clr     a
        movc    a,@a+dptr
        jz      done
wait:   jnb     ti,wait
        clr     ti
        mov     sbuf,a
        inc     dptr
        sjmp    next
done:   sjmp    done
text:   db      "Hello from the board",0dh,0ah,0
)");
    ASSERT_EQ(VantorRun(0), 1);
    // 20 characters, a CR and an LF make 22. The zero byte ends the loop and is not sent.
    ASSERT_TRUE(eventually([&] { return terminalText().size() >= 22; }));
    EXPECT_EQ(terminalText(), "Hello from the board\r\n");
}

TEST_F(VantorBoardTest, TypedCharactersReachTheRunningProgram)
{
    // Echoes each character it receives, one higher.
    load(R"(
        org     0
        mov     scon,#50h
loop:   jnb     ri,loop
        clr     ri
        mov     a,sbuf
        inc     a
        mov     sbuf,a
wait:   jnb     ti,wait
        clr     ti
        sjmp    loop
)");
    ASSERT_EQ(VantorRun(0), 1);
    // Each character has to come back one higher, H as I, A as B and L as M, so a mere echo on the
    // line could not pass.
    for (char c : std::string("HAL"))
        lunetSendChar(c);
    ASSERT_TRUE(eventually([&] { return terminalText().size() >= 3; }));
    EXPECT_EQ(terminalText(), "IBM");
}

TEST_F(VantorBoardTest, AStopReportComingDuringAnExchangeIsStillPassedOn)
{
    // Turned off before the program runs, so that the fixture does not fetch the report first.
    autoDrain = false;
    load(kCounterProgram);
    ASSERT_EQ(VantorSetBP(kStore), 1);
    ASSERT_EQ(VantorRun(0), 1);
    ASSERT_TRUE(
        board.waitFor([](testtools::BoardMonitor &m) { return m.state() == ProgramState::Stopped; }, kPatience));
    // Nobody drains the terminal: the next exchange finds the report.
    std::array<unsigned char, VANTOR_CORE_IMAGE_SIZE> image{};
    ASSERT_EQ(VantorBpReadCore(image.data()), 1);
    // The report lay on the line ahead of the core image's reply, and it must have been passed on
    // when the read returns, so there is no wait.
    EXPECT_EQ(stops(), std::vector<unsigned>{kStore});
}

TEST_F(VantorBoardTest, ArgumentsOutOfRangeSendNothing)
{
    unsigned char buf[VANTOR_CORE_IMAGE_SIZE] = {};
    // The calls are made while this table is being initialised, in the order of its rows; the loop
    // below merely compares their results. The values lie just outside the ranges 0 to 255 for
    // pages and 0 to FFFFH for addresses.
    const struct {
        const char *call;
        int result;
    } cases[] = {
        {"read code page -1", VantorMonReadCodeMemPage(-1, buf)},
        {"read code page 256", VantorBpReadCodeMemPage(256, buf)},
        {"read xdata into nothing", VantorMonReadXDataMemPage(0, nullptr)},
        {"write xdata page 256", VantorBpWriteXDataMemPage(256, buf)},
        {"write xdata from nothing", VantorMonWriteXDataMemPage(0, nullptr)},
        {"read core into nothing", VantorBpReadCore(nullptr)},
        {"write core from nothing", VantorMonWriteCore(nullptr)},
        {"run at 10000H", VantorRun(0x10000)},
        {"breakpoint at 10000H", VantorSetBP(0x10000)},
        {"new breakpoint at 10000H", VantorBpNewBP(0x10000)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.result, 0) << c.call;
    // An empty command log shows that the refusals came from the library and not from the board.
    // Loading a program in this test would spoil that check.
    board.inspect([](testtools::BoardMonitor &m) { EXPECT_TRUE(m.commandLog().empty()); });
}
