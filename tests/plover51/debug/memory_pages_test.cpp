/*
 * Checks the path of memory bytes from the target through the page caches to the watch records
 * that show them, and back again. A MEMVAL takes a reference on each page its bytes lie in when it
 * is made and gives it up when it is destroyed. Refresh takes the value from the cached page,
 * MarkStale makes the next Refresh ask the target again, and WriteBack sends the value out. The
 * first tests load no program, the text tests pass no caches at all, and the last group steps
 * small 8051 programs on the simulator.
 */
#include "plover51/debug/mem_page_cache.h"
#include "plover51/debug/watch_address.h"
#include "target_fixture.h"
#include "tests/interfaces/vireo8031/io_notices.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace plover51;
using namespace debugtest;

namespace {

// Width 0 makes a byte and 1 a word of two bytes; bit -1 watches the whole value. The name is
// fixed at "w" and appears in no expected text, because AddressText is built from the space, the
// address, the register and the bit.
std::unique_ptr<MEMVAL> watch(MemoryPages *pages, int space, std::uint16_t address, int width = 0, int bit = -1,
                              std::string registerName = "", std::uint16_t bitAddress = 0)
{
    return std::make_unique<MEMVAL>(pages, space, "w", address, std::move(registerName), bit, bitAddress, width);
}

class CachesTest : public ::testing::Test, public TargetState {
protected:
    // As a member of the derived class it is built after TargetState and destroyed before it, so
    // the target it works on outlives it.
    MemPageCaches caches{target(true)};
};

}  // namespace

TEST_F(CachesTest, PagesLiveWhileReferenced)
{
    CMemPageCache &code = caches.cache(CodeSpace);
    EXPECT_EQ(code.pageCount(), 256);
    EXPECT_EQ(code.allocated(), 0);
    // Both addresses lie in page 12H (0x1234 >> 8 = 0x12), so one page is allocated and its count
    // rises to 2.
    code.AddRef(0x1234);
    code.AddRef(0x12FF);
    EXPECT_EQ(code.allocated(), 1);
    ASSERT_NE(code.page(0x1200), nullptr);
    EXPECT_EQ(code.page(0x1200)->refCount, 2);
    // A reference makes room for the page but does not read the target; that waits until a byte is
    // wanted.
    EXPECT_FALSE(code.page(0x1200)->loaded);
    // An address anywhere in the page serves for the release. The first one lowers the count from
    // 2 to 1 and the page stays; the second brings it to 0 and the page is freed.
    code.Release(0x1200);
    EXPECT_NE(code.page(0x1200), nullptr);
    code.Release(0x1200);
    EXPECT_EQ(code.page(0x1200), nullptr);
    EXPECT_EQ(code.allocated(), 0);

    // The single pages are held for the caches' life; nothing lies beyond.
    for (int space : {IDataSpace, SfrSpace}) {
        CMemPageCache &single = caches.cache(space);
        EXPECT_EQ(single.pageCount(), 1);
        ASSERT_NE(single.page(0), nullptr);
        EXPECT_EQ(single.page(0)->refCount, 1);
        // 0x100 would belong to page 1 of a cache that has page 0 alone, so the call must change
        // nothing.
        single.AddRef(0x100);
        EXPECT_EQ(single.allocated(), 1);
    }
}

TEST_F(CachesTest, AWordAcrossAPageEndHoldsBothPages)
{
    CMemPageCache &xdata = caches.cache(XDataSpace);
    {
        // The word covers 0x10FF and 0x1100 and so holds pages 10H and 11H. The byte at 0x20FF is
        // the last of page 20H and must not pull in 21H, which makes three pages in all.
        const auto word = watch(&caches, XDataSpace, 0x10FF, 1);
        const auto byte = watch(&caches, XDataSpace, 0x20FF);
        EXPECT_NE(xdata.page(0x1000), nullptr);
        EXPECT_NE(xdata.page(0x1100), nullptr);
        EXPECT_EQ(xdata.page(0x2100), nullptr);
        EXPECT_EQ(xdata.allocated(), 3);
    }
    EXPECT_EQ(xdata.allocated(), 0);
}

TEST_F(CachesTest, AReadWithoutAByteSaysSo)
{
    // A marker value: each refused read must leave the caller's byte as it was, which the last
    // check confirms.
    std::uint8_t byte = 0x5A;
    EXPECT_FALSE(caches.ReadByte(XDataSpace, 0x4000, byte)) << "page not referenced";
    EXPECT_FALSE(caches.ReadByte(7, 0, byte)) << "no such space";
    closing = true;
    // The internal data page is held from the start, so here the closing flag alone makes the read
    // fail.
    EXPECT_FALSE(caches.ReadByte(IDataSpace, 0x30, byte)) << "application closing";
    EXPECT_EQ(byte, 0x5A);
}

TEST(WatchTexts, ByteWordAndBit)
{
    // For a bit watch, the texts and Changed follow the bit and not the byte around it. In
    // "external data bit" the byte goes from 0x00 to 0xDF, but bit 5 of 0xDF is 0, so nothing
    // changed. The hex text keeps the width of the watch, so bit 9 of the word 0x0200 reads
    // "0x0001". An SFR bit shows its bit address when that is not 0, and otherwise the register
    // name and bit number.
    const struct {
        const char *name;
        std::unique_ptr<MEMVAL> value;
        std::uint16_t previous, current;
        const char *address, *hex, *decimal, *previousHex;
        bool changed;
    } cases[] = {
        {"byte", watch(nullptr, XDataSpace, 0x20), 0x7F, 0x80, "0x20", "0x80", "128", "0x7F", true},
        {"byte above FFH", watch(nullptr, CodeSpace, 0x1234), 5, 5, "0x1234", "0x05", "5", "0x05", false},
        {"word across pages", watch(nullptr, XDataSpace, 0x10FF, 1), 0x00FF, 0x1234, "0x10FF", "0x1234", "4660",
         "0x00FF", true},
        {"SFR bit by register", watch(nullptr, SfrSpace, 0x90, 0, 3, "P1"), 0x00, 0x08, "P1.3", "0x01", "1", "0x00",
         true},
        {"SFR bit by bit address", watch(nullptr, SfrSpace, 0x90, 0, 3, "P1", 0x93), 0x08, 0xF8, "0x93", "0x01", "1",
         "0x01", false},
        {"external data bit", watch(nullptr, XDataSpace, 0x1000, 0, 5), 0x00, 0xDF, "D 0x1000.5", "0x00", "0", "0x00",
         false},
        {"internal bit", watch(nullptr, IDataSpace, 0x20, 0, 7), 0x80, 0x00, "I 0x20.7", "0x00", "0", "0x01", true},
        {"code bit of a word", watch(nullptr, CodeSpace, 0x10, 1, 9), 0, 0x0200, "C 0x10.9", "0x0001", "1", "0x0000",
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Two calls are needed, since each SetValue moves the value held so far into the previous
        // one.
        c.value->SetValue(c.previous);
        c.value->SetValue(c.current);
        EXPECT_EQ(c.value->AddressText(), c.address);
        EXPECT_EQ(c.value->ValueText(true), c.hex);
        EXPECT_EQ(c.value->ValueText(false), c.decimal);
        EXPECT_EQ(c.value->PreviousValueText(true), c.previousHex);
        EXPECT_EQ(c.value->Changed(), c.changed);
    }
}

TEST(WatchTexts, SetBitTouchesOnlyABit)
{
    const auto bit = watch(nullptr, IDataSpace, 0x20, 0, 2);
    bit->SetValue(0xF0);
    // Bit 2 has the mask 0x04, so 0xF0 becomes 0xF4 and the other seven bits stay.
    bit->SetBit(true);
    EXPECT_EQ(bit->value(), 0xF4);
    EXPECT_EQ(bit->previousValue(), 0xF0);
    bit->SetBit(false);
    EXPECT_EQ(bit->value(), 0xF0);
    const auto byte = watch(nullptr, IDataSpace, 0x21);
    byte->SetValue(0x10);
    // A watch without a bit number ignores SetBit and answers -1 for its bit.
    byte->SetBit(true);
    EXPECT_EQ(byte->value(), 0x10);
    EXPECT_EQ(byte->BitValue(), -1);
}

// --- On the simulated chip --------------------------------------------------

class SimulatorPagesTest : public SimulatorTest {
protected:
    MemPageCaches caches{target(true)};
};

TEST_F(SimulatorPagesTest, PagesAreReadOnceAndAgainAfterTheyGoStale)
{
    load("        org 0\n"
         "        mov 30h,#11h\n"
         "        mov 30h,#22h\n"
         "halt:   sjmp halt\n");
    const auto value = watch(&caches, IDataSpace, 0x30);
    // The answer is the address of the next instruction. Each mov to a direct address takes three
    // bytes, hence 3 here and 6 after the second step.
    EXPECT_EQ(answer(VIREO8031_StepInto), 3u);
    value->Refresh();
    EXPECT_EQ(value->value(), 0x11);
    EXPECT_TRUE(caches.cache(IDataSpace).page(0)->loaded);

    EXPECT_EQ(answer(VIREO8031_StepInto), 6u);
    // The chip now holds 0x22, but the page is still marked loaded, so Refresh finds the old 0x11
    // in it.
    value->Refresh();
    EXPECT_EQ(value->value(), 0x11) << "the page was read once";
    EXPECT_FALSE(value->Changed());

    value->MarkStale();
    EXPECT_FALSE(caches.cache(IDataSpace).page(0)->loaded);
    value->Refresh();
    EXPECT_EQ(value->value(), 0x22);
    EXPECT_EQ(value->previousValue(), 0x11);
    EXPECT_TRUE(value->Changed());

    // The page is stale again, so a Refresh that still read would take in a second 0x22 and push
    // 0x11 out of the previous value.
    closing = true;
    value->MarkStale();
    value->Refresh();
    EXPECT_EQ(value->previousValue(), 0x11) << "nothing happens while the application closes";
}

// The value a record holds before it is read is no value of the chip: it
// is not shown, and a first reading is no change.
TEST_F(SimulatorPagesTest, AValueNotYetReadShowsNothingAndItsFirstReadingChangesNothing)
{
    load("        org 0\n"
         "        mov 30h,#11h\n"
         "halt:   sjmp halt\n");
    const auto value = watch(&caches, IDataSpace, 0x30);
    EXPECT_EQ(value->ValueText(true), "");
    EXPECT_EQ(value->PreviousValueText(true), "");
    EXPECT_FALSE(value->IsCurrent());
    // No instruction has run yet, so this reads the 0x00 of the fresh memory. It is a real reading
    // and is shown, while the previous text stays empty.
    value->Refresh();
    EXPECT_EQ(value->ValueText(true), "0x00");
    EXPECT_EQ(value->PreviousValueText(true), "");
    EXPECT_FALSE(value->Changed());
    EXPECT_TRUE(value->IsCurrent());

    answer(VIREO8031_StepInto);
    value->MarkStale();
    EXPECT_FALSE(value->IsCurrent());
    value->Refresh();
    EXPECT_EQ(value->ValueText(true), "0x11");
    EXPECT_EQ(value->PreviousValueText(true), "0x00");
    EXPECT_TRUE(value->Changed());
}

TEST_F(SimulatorPagesTest, ABitWatchAt2BHFollowsTheChipsByte25H)
{
    load("        org 0\n"
         "        setb 2bh\n"
         "        clr 2bh\n"
         "halt:   sjmp halt\n");
    // As the Watch dialog makes it from "2BH" with Bit and Internal Data.
    const WatchCheck check = CheckWatchAddress("2BH", IDataSpace, WatchWidth::Bit);
    ASSERT_EQ(check.error, "");
    // Bit addresses below 80H count through the bytes from 20H up: 0x2B / 8 = 5 gives byte 0x25,
    // and the remainder 3 is the bit number.
    EXPECT_EQ(check.place.address, 0x25);
    const auto flag = watch(&caches, IDataSpace, check.place.address, 0, check.place.bitNumber);
    flag->Refresh();
    EXPECT_EQ(flag->BitValue(), 0);

    answer(VIREO8031_StepInto);
    flag->MarkStale();
    flag->Refresh();
    EXPECT_EQ(flag->BitValue(), 1);
    // The record keeps the whole byte, in which bit 3 alone is set: 1 << 3 = 0x08.
    EXPECT_EQ(flag->value(), 0x08);
    EXPECT_TRUE(flag->Changed());

    answer(VIREO8031_StepInto);
    flag->MarkStale();
    flag->Refresh();
    EXPECT_EQ(flag->BitValue(), 0);

    // Set from the list: bit 3 of byte 25H and nothing else.
    flag->SetBit(true);
    // SetBit changes just the record; WriteBack is what carries the byte to the chip.
    flag->WriteBack();
    EXPECT_EQ(VIREO8031_GetIDataMem(0x25), 0x08);
    EXPECT_EQ(VIREO8031_GetIDataMem(0x28), 0x00);
}

TEST_F(SimulatorPagesTest, AWordIsReadFromTwoPagesAndWrittenBackToThem)
{
    load("        org 0\n"
         "        mov dptr,#10FFh\n"
         "        mov a,#34h\n"
         "        movx @dptr,a\n"
         "        inc dptr\n"
         "        mov a,#12h\n"
         "        movx @dptr,a\n"
         "halt:   sjmp halt\n");
    const auto word = watch(&caches, XDataSpace, 0x10FF, 1);
    // Six steps run everything before the halt loop, so both movx writes are done before the word
    // is read.
    for (int i = 0; i < 6; ++i)
        answer(VIREO8031_StepInto);
    word->Refresh();
    // The low byte comes first: 34H at 0x10FF and 12H at 0x1100 make 0x1234. The write below
    // follows the same order, with 0xEF going to the lower address.
    EXPECT_EQ(word->value(), 0x1234);
    EXPECT_EQ(word->ValueText(true), "0x1234");

    word->SetValue(0xBEEF);
    word->WriteBack();
    EXPECT_EQ(VIREO8031_GetXDataMem(0x10FF), 0xEF);
    EXPECT_EQ(VIREO8031_GetXDataMem(0x1100), 0xBE);
    EXPECT_EQ(VIREO8031_GetXDataMem(0x10FE), 0x00);
    EXPECT_EQ(VIREO8031_GetXDataMem(0x1101), 0x00);
}

TEST_F(SimulatorPagesTest, AByteWriteChangesThatByteOnly)
{
    load("        org 0\n"
         "        mov sbuf,#41h\n"
         "        mov p1,#55h\n"
         "        mov p1,#0AAh\n"
         "halt:   sjmp halt\n");
    answer(VIREO8031_StepInto);
    answer(VIREO8031_StepInto);
    std::uint8_t p1 = 0;
    // No watch is needed for this read, as the caches hold the SFR page themselves. It loads the
    // page while P1 is 55H, and the next step makes that copy out of date.
    ASSERT_TRUE(caches.ReadByte(SfrSpace, 0x90, p1));
    EXPECT_EQ(p1, 0x55);
    answer(VIREO8031_StepInto);
    // The character goes out while the program waits in its loop.
    for (int i = 0; i < 20; ++i)
        answer(VIREO8031_StepInto);
    vireotest::IoNotices io;
    io.take(ioNotices());
    // The first character must be out before the write under test, or its notice could be taken
    // for a second sending.
    ASSERT_EQ(io.serial, "A");
    // Drops the notices gathered so far, so that the last check sees just what follows the cache
    // write.
    router.clear();

    // The SFR page in the cache still holds P1 = 55H.
    caches.WriteByte(SfrSpace, 0xE0, 0x77);
    answer(VIREO8031_StepInto);
    EXPECT_EQ(VIREO8031_GetSFR(0xE0), 0x77);
    // Had the whole cached page been sent, P1 would be back at 55H.
    EXPECT_EQ(VIREO8031_GetSFR(0x90), 0xAA);
    EXPECT_TRUE(ioNotices().empty()) << "neither SBUF sent again nor a port rewritten";
}

TEST_F(SimulatorPagesTest, APageIsWrittenWhole)
{
    load("        org 0\n"
         "halt:   sjmp halt\n");
    // The page is referenced before it is written; WritePage then takes the page number 0x20, not
    // the address 0x2000.
    caches.AddRef(XDataSpace, 0x2000);
    PageBytes bytes{};
    // Each byte equals its offset in the page, so a shifted or repeated byte would show.
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    caches.cache(XDataSpace).WritePage(0x20, bytes);
    // Steps of 51 give 0, 51, 102, 153, 204 and 255, which takes in both ends of the page.
    for (unsigned i = 0; i < 256; i += 51)
        EXPECT_EQ(VIREO8031_GetXDataMem(0x2000 + i), i);
    EXPECT_EQ(VIREO8031_GetXDataMem(0x2100), 0);
    EXPECT_TRUE(errors.empty());
}
