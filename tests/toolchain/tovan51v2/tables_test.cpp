/*
 * Exercises the symbol and segment tables directly, without assembling any source. Symbol lookups
 * ignore case, yet a record keeps the spelling and the place of its first insertion. Segments can
 * be reached by name or by number, and their sizes are settled from the location counters in one
 * later step. The tests build their own tables, so they share no state.
 */
#include "segment_table.h"
#include "symbol_table.h"
#include "value_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tovan51v2;

TEST(RasmSymbolTable, InsertAcrossTwoPasses)
{
    SymbolTable t;
    // A result of 0 means success: an identical record is accepted again but adds nothing. A
    // difference in spelling, value, type or segment gives E_DEFINED and leaves the first record
    // as it was.
    EXPECT_EQ(t.Insert({"Loop", 0x10, VT_CODE, 0}), 0u);
    EXPECT_EQ(t.Insert({"Loop", 0x10, VT_CODE, 0}), 0u);         // pass 2 defines it again
    EXPECT_EQ(t.Insert({"LOOP", 0x10, VT_CODE, 0}), E_DEFINED);  // written otherwise: not equal
    EXPECT_EQ(t.Insert({"loop", 0x12, VT_CODE, 0}), E_DEFINED);
    EXPECT_EQ(t.Insert({"Loop", 0x10, VT_DATA, 0}), E_DEFINED);
    EXPECT_EQ(t.Insert({"Loop", 0x10, VT_CODE, 1}), E_DEFINED);
    ASSERT_EQ(t.size(), 1u);
    const SymbolRecord *r = t.Lookup("lOoP");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name, "Loop");
    EXPECT_EQ(r->value, 0x10);
    EXPECT_EQ(t.Lookup(""), nullptr);
}

TEST(RasmSymbolTable, NumbersInDeclarationOrder)
{
    SymbolTable externals;
    std::vector<std::string> names;
    // 97 is prime and does not divide 7919, so the 40 names are distinct. They begin ext0, ext62,
    // ext27, which keeps declaration order apart from sorted order.
    for (int i = 0; i < 40; ++i)
        names.push_back("ext" + std::to_string((i * 7919) % 97));
    for (const std::string &n : names) {
        externals.Insert({n, 0, VT_CODE | VT_EXTERNAL, 0});
        // Numbering after every insertion checks that a later call leaves earlier records with
        // their own index.
        externals.NumberAll();
    }
    ASSERT_EQ(externals.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(externals.records()[i].name, names[i]);
        EXPECT_EQ(externals.Lookup(names[i])->segment, static_cast<int>(i));
    }
}

TEST(RasmSymbolTable, MoveAllKeepsOrReplaces)
{
    SymbolTable list, externals, publics;
    externals.Insert({"a", 0, VT_CODE | VT_EXTERNAL, 0});
    list.Insert({"b", 0, 0, 0});
    list.Insert({"A", 5, 0, 0});
    list.SetAllTypes(VT_DATA | VT_EXTERNAL);
    list.MoveAll(externals, false);
    EXPECT_TRUE(list.empty());
    ASSERT_EQ(externals.size(), 2u);
    EXPECT_EQ(externals.Lookup("a")->type, VT_CODE | VT_EXTERNAL);  // the first declaration stays
    EXPECT_EQ(externals.Lookup("b")->type, VT_DATA | VT_EXTERNAL);

    publics.Insert({"x", 1, VT_CODE, 0});
    publics.Insert({"y", 2, VT_CODE, 0});
    list.Insert({"x", 9, VT_CODE, 0});
    list.MoveAll(publics, true);
    EXPECT_EQ(publics.Lookup("x")->value, 9);
    EXPECT_EQ(publics.records().front().name, "x");  // in its place
}

TEST(RasmSymbolTable, AllDefinedAndClear)
{
    SymbolTable symbols, names;
    symbols.Insert({"x", 1, VT_CODE, 0});
    names.Insert({"X", 0, 0, 0});
    EXPECT_TRUE(symbols.AllDefined(names));
    names.Insert({"y", 0, 0, 0});
    EXPECT_FALSE(symbols.AllDefined(names));
    symbols.Clear();
    EXPECT_TRUE(symbols.empty());
    EXPECT_EQ(symbols.Lookup("x"), nullptr);
}

TEST(RasmSegmentTable, HoldsTwoHundredFiftyFiveSegments)
{
    SegmentTable t;
    for (int i = 0; i < 255; ++i) {
        SegmentRecord s;
        s.name = "seg" + std::to_string(i);
        ASSERT_TRUE(t.AddSegment(s)) << i;
    }
    SegmentRecord last;
    last.name = "seg255";
    EXPECT_FALSE(t.AddSegment(last));
    EXPECT_EQ(t.count(), 255);
    // FindSegment counts from 0 and byIndex from 1, so "seg7" is 7 for one and 8 for the other. A
    // miss is -1 because 0 is a valid result.
    EXPECT_EQ(t.FindSegment("SEG7"), 7);
    EXPECT_EQ(t.byIndex(8).name, "seg7");
    EXPECT_EQ(t.byIndex(8).index, 8);
    EXPECT_EQ(t.FindSegment("seg255"), -1);
    t.ClearSegments();
    EXPECT_EQ(t.count(), 0);
}

TEST(RasmSegmentTable, SizeIsTheHighestLocationReached)
{
    SegmentTable t;
    SegmentRecord s;
    s.name = "code";
    t.AddSegment(s);
    t.AddSegment(s);
    t.byIndex(1).locationCounter = 0x10;
    t.byIndex(2).locationCounter = 0x05;
    t.byIndex(2).highWater = 0x30;  // ORG went back after code at 0x30
    // The size is the larger of counter and high water: max(0x05, 0x30) gives 0x30 for the second
    // segment.
    t.SetSizesFromCounters();
    EXPECT_EQ(t.byIndex(1).size, 0x10);
    EXPECT_EQ(t.byIndex(2).size, 0x30);
}
