// The memory calls of the memory bar and the SFR window, also during a run.
#include "chip_fixture.h"

namespace vireo::testing {
namespace {

class Vireo8031Memory : public ChipTest {};

// One memory space with its exported read and write calls. Both first and last are valid
// addresses.
struct Space {
    const char *name;
    unsigned char (*get)(unsigned);
    void (*put)(unsigned, unsigned char);
    unsigned first, last;
};

const Space kSpaces[] = {
    {"code", VIREO8031_GetCodeMem, VIREO8031_PutCodeMem, 0x0000, 0xFFFF},
    {"external data", VIREO8031_GetXDataMem, VIREO8031_PutXDataMem, 0x0000, 0xFFFF},
    {"internal data", VIREO8031_GetIDataMem, VIREO8031_PutIDataMem, 0x00, 0xFF},
    {"sfr", VIREO8031_GetSFR, VIREO8031_PutSFR, 0x80, 0xFF},
};

TEST_F(Vireo8031Memory, EachSpaceStoresAtOnceAndIgnoresAddressesOutOfRange)
{
    for (const Space &s : kSpaces) {
        // Both ends and one address between them; for the SFRs these are 80H, B1H and FFH.
        for (unsigned address : {s.first, s.first + 0x31, s.last}) {
            s.put(address, 0xA7);
            EXPECT_EQ(s.get(address), 0xA7) << s.name << " " << address;
        }
        // Read before the write past the end, so that a change can be seen. If 10000H were cut to
        // 16 bits, the 3CH would land at address 0 of the code or external data.
        const unsigned char atFirst = s.get(s.first);
        s.put(s.last + 1, 0x3C);  // must not wrap onto the first address
        EXPECT_EQ(s.get(s.last + 1), 0) << s.name;
        EXPECT_EQ(s.get(s.first), atFirst) << s.name;
    }
    EXPECT_EQ(VIREO8031_GetSFR(0x7F), 0);  // below the SFRs
}

// In the 8052 the addresses from 80H up name two memories: RAM by indirect access and SFRs by
// direct access. Both are written before either is read, since with shared storage the 34H would
// replace the 12H.
TEST_F(Vireo8031Memory, UpperInternalRamAndSfrsAreApart)
{
    VIREO8031_PutIDataMem(0x90, 0x12);
    VIREO8031_PutSFR(0x90, 0x34);
    EXPECT_EQ(VIREO8031_GetIDataMem(0x90), 0x12);
    EXPECT_EQ(VIREO8031_GetSFR(0x90), 0x34);
    VIREO8031_PutIDataMem(0x00, 0x77);  // R0 of bank 0
    EXPECT_EQ(VIREO8031_GetIDataMem(0x00), 0x77);
}

// Bit 0 of the PSW (D0H) is the parity of the accumulator (E0H). 07H has three ones, so the bit is
// 1; 03H has two, so it is 0. The second write shows that the bit is also cleared.
TEST_F(Vireo8031Memory, AccumulatorWriteKeepsParity)
{
    VIREO8031_PutSFR(0xE0, 0x07);
    EXPECT_EQ(VIREO8031_GetSFR(0xD0) & 0x01, 0x01);
    VIREO8031_PutSFR(0xE0, 0x03);
    EXPECT_EQ(VIREO8031_GetSFR(0xD0) & 0x01, 0x00);
}

TEST_F(Vireo8031Memory, CallsMadeDuringARunSeeAndChangeTheRunningChip)
{
    load("ports");
    VIREO8031_RunSkipBreakpoints();
    unsigned changes = 0;
    unsigned char last = VIREO8031_GetIDataMem(0x40);
    // Three changes at 40H must be seen while the program runs, which a single look could not
    // show. Each poll also writes external data, so reads and writes both meet the running chip.
    EXPECT_TRUE(eventually([&] {
        const unsigned char now = VIREO8031_GetIDataMem(0x40);
        changes += now != last;
        last = now;
        VIREO8031_PutXDataMem(0x1234, now);
        return changes >= 3;
    }));
    // Writes an SJMP over the program's loop while it may be executing there. The offset FCH is
    // -4, counted from the next instruction at 0DH, so the jump goes to 09H.
    VIREO8031_PutCodeMem(0x0B, 0x80);  // SJMP count stays as it is
    VIREO8031_PutCodeMem(0x0C, 0xFC);
    EXPECT_EQ(VIREO8031_GetCodeMem(0x0C), 0xFC);
    VIREO8031_Stop();
    EXPECT_EQ(waitForReports(1).size(), 1u);
}

TEST_F(Vireo8031Memory, CallsWithoutAChipDoNothing)
{
    // Takes away the chip that SetUp made, so the calls up to the next Create find none.
    VIREO8031_Destroy();
    EXPECT_EQ(VIREO8031_Init(), 0);
    VIREO8031_PutCodeMem(0, 1);
    EXPECT_EQ(VIREO8031_GetCodeMem(0), 0);
    EXPECT_EQ(VIREO8031_ToggleBP(0), 0);
    // The file itself loads in other tests, so a refusal here comes from the missing chip. Which
    // code is given is left open.
    EXPECT_NE(VIREO8031_ReadHexFile(assembleProgram("calls").c_str()), VIREO8031_HEX_LOADED);
    VIREO8031_StepInto();
    VIREO8031_Stop();
    VIREO8031_Reset();
    EXPECT_TRUE(reports().empty());
    ASSERT_EQ(VIREO8031_Create(), 1);
    // The 9 serves as a mark: a second Create that made a fresh chip would lose it.
    VIREO8031_PutCodeMem(5, 9);
    EXPECT_EQ(VIREO8031_Create(), 1);  // one chip: a second Create keeps it
    EXPECT_EQ(VIREO8031_GetCodeMem(5), 9);
}

}  // namespace
}  // namespace vireo::testing
