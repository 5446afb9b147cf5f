/*
 * Pins down the byte layout in which breakpoint and watch lists are archived, and how damaged
 * lists are refused. Hand-made byte sequences are compared with what the writers produce and then
 * fed to the readers; the refusal tests patch single bytes of the same sequences at offsets worked
 * out from the layout. Watches take page references while they are read, so PageCounts is passed
 * in to show that a list gives them all back, both when it is destroyed and when reading fails
 * halfway.
 */
#include "plover51/debug/breakpoint.h"
#include "plover51/debug/memval.h"
#include "plover51/debug/record_version.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

using namespace plover51;
using platform::ArchiveError;
using platform::ArchiveReader;
using platform::ArchiveWriter;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Counts the references each page holds, as the page caches do.
struct PageCounts : MemoryPages {
    // Keyed by space and page number, so SFR address 0x90 counts under page 0 of its space. An
    // entry stays in the map at 0 after its last release.
    std::map<std::pair<int, int>, int> counts;
    void AddRef(int space, std::uint16_t address) override { ++counts[{space, address >> 8}]; }
    void Release(int space, std::uint16_t address) override { --counts[{space, address >> 8}]; }
    int held() const
    {
        int total = 0;
        for (const auto &[page, count] : counts)
            total += count;
        return total;
    }
};

// The characters alone, with no length and no terminator; the layouts below put the length in
// front themselves.
Bytes text(std::string_view s) { return Bytes(s.begin(), s.end()); }

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes &p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// 411 is 0x019B, stored in four bytes with the lowest first.
const Bytes Version411 = {0x9B, 0x01, 0x00, 0x00};

BreakpointList twoBreakpoints()
{
    BreakpointList list;
    // The first breakpoint has a code address and the second has none. Neither fact appears in the
    // expected bytes, since the address is not archived.
    list.push_back(std::make_unique<CBreakpoint>("/p/main.asm", 12, 0x0123));
    list.push_back(std::make_unique<CBreakpoint>("/p/b.c", 7));
    return list;
}

// Two breakpoints: the first names its class, the second refers to it by
// index (class 1, first object 2, so the tag is 0x8001).
const Bytes TwoBreakpointsBytes = concat({
    {0x02, 0x00},
    {0xFF, 0xFF, 0x00, 0x00, 0x0B, 0x00},
    text("CBreakpoint"),
    Version411,
    {0x0B},
    text("/p/main.asm"),
    {0x0C, 0x00, 0x00, 0x00},
    {0x01, 0x80},
    Version411,
    {0x06},
    text("/p/b.c"),
    {0x07, 0x00, 0x00, 0x00},
});

// One watch: the count, the tag FFFFH for a class named here for the first time, a zero word, the
// length and text of the class name, then the record. After the two strings come 16 bytes of fixed
// size, which is why the tests below find the fields by counting back from the end.
const Bytes BitWatchBytes = concat({
    {0x01, 0x00},
    {0xFF, 0xFF, 0x00, 0x00, 0x06, 0x00},
    text("MEMVAL"),
    Version411,
    {0x04},
    text("P1.3"),
    {0x02},
    text("P1"),
    {0x90, 0x00},              // address
    {0x93, 0x00},              // bit address
    {0x00, 0x00, 0x00, 0x00},  // width
    {0x03, 0x00, 0x00, 0x00},  // bit number
    {0x03, 0x00, 0x00, 0x00},  // SFR space
});

}  // namespace

TEST(Breakpoint, ListIsWrittenAsTheArchiveLaysItOut)
{
    ArchiveWriter writer;
    writeBreakpointList(writer, twoBreakpoints());
    EXPECT_EQ(writer.bytes(), TwoBreakpointsBytes);
}

TEST(Breakpoint, ListReadsBackWithoutCodeAddresses)
{
    ArchiveReader reader(TwoBreakpointsBytes);
    const BreakpointList list = readBreakpointList(reader);
    EXPECT_TRUE(reader.atEnd());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->file(), "/p/main.asm");
    EXPECT_EQ(list[0]->line(), 12);
    // The list was written with 0x0123 here; after loading, the address has to be found anew.
    EXPECT_FALSE(list[0]->codeAddress());
    EXPECT_EQ(list[1]->file(), "/p/b.c");
    EXPECT_EQ(list[1]->line(), 7);
}

TEST(Breakpoint, RoundTripKeepsLongNamesAndExtremeLines)
{
    BreakpointList list;
    // 300 characters do not fit the single length byte of the short names above, so this takes the
    // longer form of the length. The lines -1 and 0x7FFFFFFF check that all four bytes keep their
    // sign and value.
    list.push_back(std::make_unique<CBreakpoint>(std::string(300, 'x'), -1));
    list.push_back(std::make_unique<CBreakpoint>("", 0x7FFFFFFF));
    ArchiveWriter writer;
    writeBreakpointList(writer, list);
    ArchiveReader reader(writer.bytes());
    const BreakpointList back = readBreakpointList(reader);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0]->file(), std::string(300, 'x'));
    EXPECT_EQ(back[0]->line(), -1);
    EXPECT_EQ(back[1]->file(), "");
    EXPECT_EQ(back[1]->line(), 0x7FFFFFFF);
}

TEST(Watch, BitOfAnSfrIsWrittenAsTheArchiveLaysItOut)
{
    WatchList list;
    list.push_back(std::make_unique<MEMVAL>(nullptr, SfrSpace, "P1.3", 0x90, "P1", 3, 0x93, 0));
    ArchiveWriter writer;
    writeWatchList(writer, list);
    EXPECT_EQ(writer.bytes(), BitWatchBytes);
}

TEST(Watch, LoadedValuesStartAt255AndHoldTheirPage)
{
    // Declared outside the block because the watches call Release on it when the list is destroyed
    // at the block's end.
    PageCounts pages;
    {
        ArchiveReader reader(BitWatchBytes);
        const WatchList list = readWatchList(reader, &pages);
        ASSERT_EQ(list.size(), 1u);
        const MEMVAL &w = *list[0];
        EXPECT_EQ(w.name(), "P1.3");
        EXPECT_EQ(w.registerName(), "P1");
        EXPECT_EQ(w.address(), 0x90);
        EXPECT_EQ(w.bitAddress(), 0x93);
        EXPECT_EQ(w.width(), 0);
        EXPECT_EQ(w.bitNumber(), 3);
        EXPECT_EQ(w.space(), SfrSpace);
        // The archive holds no values, so both start at 255 until the target is read.
        EXPECT_EQ(w.value(), 255);
        EXPECT_EQ(w.previousValue(), 255);
        // The extra parentheses keep the macro from splitting its argument at the comma inside the
        // braces.
        EXPECT_EQ((pages.counts[{SfrSpace, 0}]), 1);
    }
    EXPECT_EQ(pages.held(), 0);
}

TEST(Watch, RoundTripOfEverySpace)
{
    WatchList list;
    // 0xFFFE is the highest address a code word can have, as its second byte lies at 0xFFFF. The
    // malformed lists below show 0xFFFF refused.
    list.push_back(std::make_unique<MEMVAL>(nullptr, CodeSpace, "table", 0xFFFE, "", -1, 0, 1));
    list.push_back(std::make_unique<MEMVAL>(nullptr, XDataSpace, "buffer", 0x1000, "", -1, 0, 0));
    list.push_back(std::make_unique<MEMVAL>(nullptr, IDataSpace, "flag", 0x20, "", 7, 0x07, 0));
    list.push_back(std::make_unique<MEMVAL>(nullptr, SfrSpace, "ACC", 0xE0, "", -1, 0, 0));
    ArchiveWriter writer;
    writeWatchList(writer, list);
    ArchiveReader reader(writer.bytes());
    const WatchList back = readWatchList(reader, nullptr);
    ASSERT_EQ(back.size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(list[i]->name());
        EXPECT_EQ(back[i]->name(), list[i]->name());
        EXPECT_EQ(back[i]->space(), list[i]->space());
        EXPECT_EQ(back[i]->address(), list[i]->address());
        EXPECT_EQ(back[i]->bitAddress(), list[i]->bitAddress());
        EXPECT_EQ(back[i]->bitNumber(), list[i]->bitNumber());
        EXPECT_EQ(back[i]->width(), list[i]->width());
    }
}

TEST(Records, AVersionOtherThan411IsRefused)
{
    for (std::uint32_t version : {0u, 410u, 412u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(version);
        Bytes breakpoint = TwoBreakpointsBytes;
        Bytes watch = BitWatchBytes;
        // The version follows the count (2 bytes), the tag, zero word and name length (6) and the
        // class name, which has 11 letters here and 6 for MEMVAL.
        const std::size_t breakpointVersionAt = 2 + 6 + 11;
        const std::size_t watchVersionAt = 2 + 6 + 6;
        for (int i = 0; i < 4; ++i) {
            // Lowest byte first, as the archive has it: 410 is 0x019A and gives 9A 01 00 00. Just
            // the first breakpoint is patched; the second keeps version 411.
            breakpoint[breakpointVersionAt + i] = static_cast<std::uint8_t>(version >> (8 * i));
            watch[watchVersionAt + i] = static_cast<std::uint8_t>(version >> (8 * i));
        }
        try {
            ArchiveReader reader(breakpoint);
            readBreakpointList(reader);
            // Reached when nothing was thrown, since the try block alone would let an accepted
            // record pass unnoticed.
            ADD_FAILURE() << "a breakpoint was read";
        } catch (const BadVersionError &e) {
            EXPECT_STREQ(e.what(), "Bad version");
            EXPECT_EQ(e.description(), "a CBreakpoint record of version " + std::to_string(version));
        }
        PageCounts pages;
        try {
            ArchiveReader reader(watch);
            readWatchList(reader, &pages);
            ADD_FAILURE() << "a watch was read";
        } catch (const BadVersionError &e) {
            EXPECT_EQ(e.record(), "MEMVAL");
            EXPECT_EQ(e.version(), version);
        }
        EXPECT_EQ(pages.held(), 0);
    }
}

TEST(Records, MalformedListsAreRefusedAndLeaveNoPageReferenced)
{
    // Takes the bytes by value, so each case patches its own copy and the shared layout stays
    // whole.
    auto withBytes = [](Bytes bytes, std::initializer_list<std::pair<std::size_t, std::uint8_t>> changes) {
        for (const auto &[at, value] : changes)
            bytes[at] = value;
        return bytes;
    };
    auto withByte = [&](const Bytes &bytes, std::size_t at, std::uint8_t value) {
        return withBytes(bytes, {{at, value}});
    };
    // Counted from the end: space, bit number and width take 4 bytes each, and the bit address and
    // address 2 each, so the address starts 16 bytes before the end.
    const std::size_t spaceAt = BitWatchBytes.size() - 4;
    const std::size_t bitAt = BitWatchBytes.size() - 8;
    const std::size_t widthAt = BitWatchBytes.size() - 12;
    const std::size_t addressAt = BitWatchBytes.size() - 16;
    Bytes twoWatches = BitWatchBytes;
    twoWatches[0] = 2;
    // Skips the count (2), the class header (6) and the name MEMVAL (6), so the tail starts at the
    // version.
    const Bytes tail(BitWatchBytes.begin() + 14, BitWatchBytes.end());
    // The tag 0x8001 refers back to class 1, as in the second breakpoint above, so the name is not
    // repeated.
    twoWatches.insert(twoWatches.end(), {0x01, 0x80});
    twoWatches.insert(twoWatches.end(), tail.begin(), tail.end());
    // The low byte of the second watch's space. The first watch is sound and has taken its page by
    // the time this one is refused, so the reader must let that page go again.
    twoWatches[twoWatches.size() - 4] = 9;  // the second one is bad

    // Each case breaks one rule. Words are refused where their second byte would fall outside the
    // space: an SFR or internal word at FFH would need 100H. The address byte set to 0x01 turns
    // 0x0090 into 0x0190, past the SFR page. The empty element has a zero tag and 30 bytes after
    // it, so it fails for its form and not for want of data. Offset 8 is the first letter of the
    // class name, which becomes XEMVAL.
    const struct {
        const char *name;
        Bytes bytes;
        ArchiveError::Kind kind;
    } cases[] = {
        {"cut inside the record", Bytes(BitWatchBytes.begin(), BitWatchBytes.end() - 3), ArchiveError::Kind::EndOfData},
        {"count above what is left", withByte(BitWatchBytes, 0, 3), ArchiveError::Kind::EndOfData},
        {"memory space 4", withByte(BitWatchBytes, spaceAt, 4), ArchiveError::Kind::BadFormat},
        {"bit number 16", withByte(BitWatchBytes, bitAt, 16), ArchiveError::Kind::BadFormat},
        {"an SFR byte at 190H", withByte(BitWatchBytes, addressAt + 1, 0x01), ArchiveError::Kind::BadFormat},
        {"an SFR word at FFH", withBytes(BitWatchBytes, {{addressAt, 0xFF}, {widthAt, 1}}),
         ArchiveError::Kind::BadFormat},
        {"an internal word at FFH", withBytes(BitWatchBytes, {{addressAt, 0xFF}, {widthAt, 1}, {spaceAt, IDataSpace}}),
         ArchiveError::Kind::BadFormat},
        {"a code word at FFFFH",
         withBytes(BitWatchBytes, {{addressAt, 0xFF}, {addressAt + 1, 0xFF}, {widthAt, 1}, {spaceAt, CodeSpace}}),
         ArchiveError::Kind::BadFormat},
        {"an empty element", concat({{0x01, 0x00, 0x00, 0x00}, Bytes(30, 0)}), ArchiveError::Kind::BadFormat},
        {"another class", withByte(BitWatchBytes, 8, 'X'), ArchiveError::Kind::BadFormat},
        {"the second of two is bad", twoWatches, ArchiveError::Kind::BadFormat},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PageCounts pages;
        try {
            ArchiveReader reader(c.bytes);
            readWatchList(reader, &pages);
            ADD_FAILURE() << "the list was read";
        } catch (const ArchiveError &e) {
            // The kind tells a list that ends too soon from one whose contents are wrong, so the
            // type of the exception is not enough.
            EXPECT_EQ(e.kind(), c.kind) << e.what();
        }
        EXPECT_EQ(pages.held(), 0);
    }
}
