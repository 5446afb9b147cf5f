/*
 * Checks the writing and reading of OMF51 records in both directions: the append functions build
 * records in a byte buffer, recordAt finds them again, and the parse functions turn their bodies
 * back into values. Fixed byte sequences pin the format itself, since a round trip alone would
 * also pass if writer and reader shared a mistake. Further tests feed oversized fields, broken
 * framing and cut bodies. The module tests join whole modules into object and library files and
 * look at where splitModules cuts them and where it reports damage.
 */
#include "toolchain/omf51/omf51.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace omf51;

namespace {

Bytes withChecksum(Bytes bytes)
{
    // This uses the checksum() under test, so the expected bytes built here cannot prove it right
    // by themselves. The golden test also sums the bytes on its own for that reason.
    bytes.push_back(checksum(bytes));
    return bytes;
}

// The one record in bytes, checked to fill them exactly.
Record only(const Bytes &bytes)
{
    auto record = recordAt(bytes, 0);
    EXPECT_TRUE(record);
    // EXPECT_TRUE records a failure but does not stop, so the empty optional has to be caught here
    // before it is dereferenced.
    if (!record)
        return {};
    // Equal sizes show that the append call wrote one record and nothing after it.
    EXPECT_EQ(record->size(), bytes.size());
    EXPECT_TRUE(checksumOk(bytes, *record));
    return *record;
}

}  // namespace

TEST(OmfRecords, GoldenBytesHighByteFirst)
{
    struct Case {
        const char *what;
        Bytes built;
        Bytes expected;
    };
    Bytes header, emptySegments, content, fixup, end, library;
    ASSERT_TRUE(appendModuleHeader(header, "A.XSF"));
    ASSERT_TRUE(appendSegmentDefinitions(emptySegments, {}));
    const Bytes code{0xB1, 0xB2, 0xB3};
    ASSERT_TRUE(appendContent(content, 2, 0x0100, code));
    // In the expected bytes 6 becomes 00 06, RefWord 04, IdExternal 02, the id 01 and the last
    // field 00 00. That is a body of seven bytes, and the checksum brings the length to 00 08.
    const FixupEntry lcall{6, RefWord, IdExternal, 1, 0};
    ASSERT_TRUE(appendFixups(fixup, std::span(&lcall, 1)));
    ASSERT_TRUE(appendModuleEnd(end, "A"));
    ASSERT_TRUE(appendLibraryHeader(library, 0x0102));
    // The length counts the body and the checksum but not the three leading bytes. The header's
    // body is 1 + 5 + 2 = 8 bytes, so its length is 00 09. The record without segments has its
    // checksum spelled out: 0E + 00 + 01 + F1 is 0x100, which is 0 modulo 256.
    const Case cases[] = {
        {"header", header, withChecksum({0x02, 0x00, 0x09, 0x05, 'A', '.', 'X', 'S', 'F', 0x00, 0x00})},
        {"no segments", emptySegments, {0x0E, 0x00, 0x01, 0xF1}},
        {"content", content, withChecksum({0x06, 0x00, 0x07, 0x02, 0x01, 0x00, 0xB1, 0xB2, 0xB3})},
        {"fixup", fixup, withChecksum({0x08, 0x00, 0x08, 0x00, 0x06, 0x04, 0x02, 0x01, 0x00, 0x00})},
        {"end", end, withChecksum({0x04, 0x00, 0x07, 0x01, 'A', 0, 0, 0, 0})},
        {"library", library, withChecksum({0x2C, 0x00, 0x07, 0x01, 0x02, 0, 0, 0, 0})},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.built, c.expected) << c.what;
        // A sum that does not go through checksum(), so a wrong checksum shared by both sides of
        // the comparison above still shows.
        const unsigned sum = std::accumulate(c.built.begin(), c.built.end(), 0u);
        EXPECT_EQ(sum % 256, 0u) << c.what;
    }
}

TEST(OmfRecords, DefinitionRecordsRoundTrip)
{
    // The second entry has an empty name, which must come back as an entry and not end the list.
    const std::vector<SegmentDefinition> segments{
        {1, Code, Unit, 0, 0x1234, "?PR?MAIN"},
        {2, Bit, BitAddressable, 0, 9, ""},
    };
    const std::vector<PublicDefinition> publics{{1, Code, 0x0010, "Start"}, {0, NumberSymbol, 0xFFFF, "K"}};
    const std::vector<ExternalDefinition> externals{{IdExternal, 0, Code, "func"}, {IdExternal, 1, Xdata, "buf"}};
    Bytes s, p, e;
    ASSERT_TRUE(appendSegmentDefinitions(s, segments));
    ASSERT_TRUE(appendPublicDefinitions(p, publics));
    ASSERT_TRUE(appendExternalDefinitions(e, externals));
    EXPECT_EQ(only(s).type, SegmentDefinitions);
    EXPECT_EQ(parseSegmentDefinitions(only(s).body), segments);
    EXPECT_EQ(parsePublicDefinitions(only(p).body), publics);
    EXPECT_EQ(parseExternalDefinitions(only(e).body), externals);
}

TEST(OmfRecords, DataAndDebugRecordsRoundTrip)
{
    Bytes header, content, fixups, scope, debug, end;
    ASSERT_TRUE(appendModuleHeader(header, "mod.xsf", 7));
    const Bytes data{1, 2, 3, 4};
    ASSERT_TRUE(appendContent(content, 3, 0xABCD, data));
    // Values such as 0x0102 and 0x0567 have two different bytes, so a swapped byte order would not
    // survive the comparison. With two entries the reader must also step by the right entry size.
    const std::vector<FixupEntry> entries{{0x0102, RefBlock, IdSegment, 3, 0x0567}, {2, RefBit, IdExternal, 0, 0x0103}};
    ASSERT_TRUE(appendFixups(fixups, entries));
    ASSERT_TRUE(appendScopeDefinition(scope, ScopeBeginModule, "x.asm"));
    // The second item holds the largest 16-bit values, for the address as well as for the line.
    const std::vector<DebugLineItem> items{{1, 0x0010, 0x0102}, {0, 0xFFFF, 65535}};
    ASSERT_TRUE(appendDebugItems(debug, DebugLineNumbers, items));
    ASSERT_TRUE(appendModuleEnd(end, "mod.xsf"));

    auto h = parseModuleHeader(only(header).body);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->name, "mod.xsf");
    EXPECT_EQ(h->translatorId, 7);
    auto c = parseContent(only(content).body);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->segmentId, 3);
    EXPECT_EQ(c->offset, 0xABCD);
    EXPECT_EQ(Bytes(c->data.begin(), c->data.end()), data);
    EXPECT_EQ(parseFixups(only(fixups).body), entries);
    auto sc = parseScopeDefinition(only(scope).body);
    ASSERT_TRUE(sc);
    EXPECT_EQ(sc->blockType, ScopeBeginModule);
    EXPECT_EQ(sc->name, "x.asm");
    auto d = parseDebugItems(only(debug).body);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->debugType, DebugLineNumbers);
    EXPECT_EQ(d->items, items);
    EXPECT_EQ(parseModuleEnd(only(end).body), std::optional<std::string>("mod.xsf"));
}

TEST(OmfRecords, FieldsThatDoNotFitAreRefusedWhole)
{
    // The buffer starts with a foreign byte because the append functions add to what is there; a
    // refusal must leave earlier content in place.
    Bytes out{0xEE};
    const std::string longName(256, 'N');
    // A name's length is stored in one byte, so 255 characters is the longest that fits and 256 is
    // refused.
    EXPECT_TRUE(appendModuleHeader(out, std::string(255, 'N')));
    const std::size_t size = out.size();
    EXPECT_FALSE(appendModuleHeader(out, longName));
    EXPECT_FALSE(appendScopeDefinition(out, 0, longName));
    // The first entry would fit by itself. The call must still add nothing, or a record with half
    // its entries would be left behind.
    const std::vector<SegmentDefinition> segments{{1, Code, Unit, 0, 1, "OK"}, {2, Code, Unit, 0, 1, longName}};
    EXPECT_FALSE(appendSegmentDefinitions(out, segments));
    EXPECT_FALSE(appendContent(out, 0, 0, Bytes(MaxContentBytes + 1)));
    // One check covers the four refusals: had any of them appended even a single byte, the size
    // would differ.
    EXPECT_EQ(out.size(), size);

    EXPECT_TRUE(appendContent(out, 0, 0, Bytes(MaxContentBytes)));
    // The record starts at the old size only because the refused calls added nothing. Three bytes
    // of id and offset and one of checksum join the data in the length, so the largest content is
    // 65535 - 4 = 65531 bytes.
    auto record = recordAt(out, size);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->length, 0xFFFF);
}

TEST(OmfRecords, RecordAtRefusesBrokenFraming)
{
    struct Case {
        const char *what;
        Bytes bytes;
        std::size_t pos;
        bool found;
    };
    // A length of zero is refused because it must at least count the checksum. The bytes 01 00
    // mean 256 and run past the end; read low byte first they would mean 1 and the record would be
    // found.
    const Case cases[] = {
        {"empty", {}, 0, false},
        {"two bytes", {0x02, 0x00}, 0, false},
        {"length zero", {0x02, 0x00, 0x00}, 0, false},
        {"length past end", {0x06, 0x00, 0x05, 0x00, 0x00, 0x00}, 0, false},
        {"length high byte first", {0x06, 0x01, 0x00, 0x00}, 0, false},
        {"position past end", {0x0E, 0x00, 0x01, 0xF1}, 9, false},
        {"checksum only", {0x0E, 0x00, 0x01, 0xF1}, 0, true},
        {"second record", {0x0E, 0x00, 0x01, 0xF1, 0x0E, 0x00, 0x01, 0xF1}, 4, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(recordAt(c.bytes, c.pos).has_value(), c.found) << c.what;

    Bytes bad{0x0E, 0x00, 0x01, 0xF2};
    // The framing is intact, so recordAt still finds this record although its last byte is one too
    // high. Callers have to ask checksumOk separately.
    EXPECT_FALSE(checksumOk(bad, *recordAt(bad, 0)));
}

TEST(OmfRecords, CutEntriesFailToParse)
{
    // Each body stops inside a field: noName promises one character and has none, nameCut promises
    // three and has two, and contentCut has one byte of a two-byte offset. The result must be
    // empty, not a partly filled value.
    const Bytes noName{0x01};
    const Bytes nameCut{0x03, 'a', 'b'};
    const Bytes segmentCut{1, 0, 1, 0, 0, 0, 0, 5};  // no name length
    const Bytes publicCut{1, 0, 0, 5, 0, 2, 'a'};
    const Bytes externalCut{2, 0, 0};
    const Bytes contentCut{1, 0};
    EXPECT_FALSE(parseModuleHeader(noName));
    EXPECT_FALSE(parseModuleHeader(Bytes{}));
    EXPECT_FALSE(parseModuleEnd(nameCut));
    EXPECT_FALSE(parseSegmentDefinitions(segmentCut));
    EXPECT_FALSE(parsePublicDefinitions(publicCut));
    EXPECT_FALSE(parseExternalDefinitions(externalCut));
    EXPECT_FALSE(parseContent(contentCut));
    EXPECT_FALSE(parseScopeDefinition(Bytes{0}));
    EXPECT_FALSE(parseDebugItems(Bytes{}));
    EXPECT_FALSE(parseLibraryHeader(Bytes{1}));
    // Empty definition records hold no entries.
    EXPECT_EQ(parseSegmentDefinitions(Bytes{}), std::vector<SegmentDefinition>{});
}

TEST(OmfRecords, FixupAndDebugTailsShorterThanAnEntryAreIgnored)
{
    // One entry takes seven bytes, so the last three of these ten are left over. Unlike the
    // definition records, which fail as a whole when cut, the complete entry is kept.
    const Bytes fixups{0, 5, 4, 2, 1, 0x12, 0x34, 9, 9, 9};
    ASSERT_EQ(parseFixups(fixups).size(), 1u);
    EXPECT_EQ(parseFixups(fixups)[0], (FixupEntry{5, 4, 2, 1, 0x1234}));
    // After the type byte an item takes five bytes: 1, then 0 2, then 0 3. The two sevens are too
    // few for another item.
    const Bytes debug{DebugLineNumbers, 1, 0, 2, 0, 3, 7, 7};
    auto d = parseDebugItems(debug);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->items, (std::vector<DebugLineItem>{{1, 2, 3}}));
    // Other debug types keep their type and no line items.
    auto other = parseDebugItems(Bytes{1, 1, 0, 2, 0, 3});
    ASSERT_TRUE(other);
    EXPECT_EQ(other->debugType, 1);
    EXPECT_TRUE(other->items.empty());
}

TEST(OmfRecords, KnownRecordTypes)
{
    int known = 0;
    // Going through all byte values pins the count, so a type added or dropped by accident fails
    // even if it is not one of those named below.
    for (int t = 0; t < 256; ++t)
        known += isKnownRecordType(std::uint8_t(t));
    EXPECT_EQ(known, 13);
    EXPECT_TRUE(isKnownRecordType(0x2C));
    EXPECT_FALSE(isKnownRecordType(0x03));
    EXPECT_FALSE(isKnownRecordType(0x20));
}

namespace {
// Builds the smallest module used here. For a name of n characters the header takes 7 + n bytes,
// the empty segment record 4 and the end record 9 + n, so "A" gives 8 + 4 + 10 = 22 bytes. The
// damage offsets below rest on these sizes.
Bytes module(const char *name)
{
    Bytes out;
    appendModuleHeader(out, name);
    appendSegmentDefinitions(out, {});
    appendModuleEnd(out, name);
    return out;
}
}  // namespace

TEST(OmfModules, SplitCutsAtEveryHeader)
{
    const Bytes a = module("A"), b = module("BB");
    Bytes object = a;
    object.insert(object.end(), b.begin(), b.end());
    Bytes library;
    appendLibraryHeader(library, 2);
    // Remembers where the library header ends, so that the last check can cut the file right after
    // it.
    const std::size_t libraryRecord = library.size();
    library.insert(library.end(), object.begin(), object.end());

    // Both files must give the same two modules: the library header belongs to neither of them.
    for (const Bytes *file : {&object, &library}) {
        auto split = splitModules(*file);
        ASSERT_EQ(split.modules.size(), 2u);
        EXPECT_FALSE(split.damageAt);
        EXPECT_EQ(Bytes(split.modules[0].begin(), split.modules[0].end()), a);
        EXPECT_EQ(Bytes(split.modules[1].begin(), split.modules[1].end()), b);
    }
    // A library header alone holds no module.
    auto empty = splitModules(ByteView(library).first(libraryRecord));
    EXPECT_TRUE(empty.modules.empty());
    EXPECT_FALSE(empty.damageAt);
}

TEST(OmfModules, DamageEndsTheWalkAndCutsTheOpenModule)
{
    const Bytes a = module("A"), b = module("B");
    struct Case {
        const char *what;
        Bytes file;
        std::size_t modules;
        std::size_t lastSize;
        std::optional<std::size_t> damageAt;
    };
    // The stray byte goes in after the 8-byte header of the second module, at 22 + 8 = 30. The
    // second module then ends there with 8 bytes, and what follows is dropped.
    Bytes unknownInB = a;
    unknownInB.insert(unknownInB.end(), b.begin(), b.begin() + 8);  // header record
    const std::size_t cut = unknownInB.size();
    unknownInB.push_back(0x03);
    unknownInB.insert(unknownInB.end(), b.begin() + 8, b.end());
    // With the last byte gone, the 10-byte end record no longer fits. Damage is reported at its
    // start, 22 + 22 - 10 = 34, yet the second module keeps the cut record's bytes and is 21 bytes
    // long.
    Bytes truncated = a;
    truncated.insert(truncated.end(), b.begin(), b.end() - 1);
    // This record has valid framing and a valid checksum, so only its unknown type stops the walk.
    // The whole module behind it is not reached.
    Bytes garbageFirst{0x20, 0x00, 0x01, 0xDF};
    garbageFirst.insert(garbageFirst.end(), a.begin(), a.end());
    const Case cases[] = {
        {"unknown type inside the second module", unknownInB, 2, 8, cut},
        {"end record cut short", truncated, 2, b.size() - 1, a.size() + b.size() - 10},
        {"unknown record before any header", garbageFirst, 0, 0, 0},
    };
    for (const auto &c : cases) {
        auto split = splitModules(c.file);
        ASSERT_EQ(split.modules.size(), c.modules) << c.what;
        // back() on an empty vector is undefined, and the last case expects no modules.
        if (c.modules) {
            EXPECT_EQ(split.modules.back().size(), c.lastSize) << c.what;
        }
        EXPECT_EQ(split.damageAt, c.damageAt) << c.what;
    }
}

TEST(OmfNames, CompareWithoutRegardToCase)
{
    EXPECT_TRUE(sameName("Main.XSF", "main.xsf"));
    EXPECT_FALSE(sameName("main", "main2"));
    // These two differ by 0x20, just as upper and lower case letters do, so folding by that bit
    // alone would wrongly match them.
    EXPECT_FALSE(sameName("[", "{"));  // only letters fold
    EXPECT_EQ(foldCase("?PR?Mod_1"), "?pr?mod_1");
}
