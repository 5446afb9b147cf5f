// The byte-order text, WATCH.DAT and the coverage report.
#include "program.h"
#include "tests/support/scratch_dir.h"

#include "platform/files.h"
#include "platform/prompter.h"

namespace petrel::testing {
namespace {

TEST(PetrelByteOrder, ParsesUpToFourNumbersAndChecksTheFormatsEntries)
{
    using Order = std::array<std::int32_t, 4>;
    // Numbers that are absent keep their default entry, so "1" gives {1, 1, 2, 3}: a repeated
    // index is accepted. One entry out of range for the format drops the whole order, so "1,0,4,2"
    // comes back as 0,1,2,3 and not as a partly filled order.
    const struct {
        const char *text;
        std::int32_t format;
        Order entries;
        bool valid;
    } cases[] = {
        {"0,1", WatchWord, {0, 1, 2, 3}, true},
        {"1,0", WatchWord, {1, 0, 2, 3}, true},
        {" 1 , 0", WatchWord, {1, 0, 2, 3}, true},
        {"1;0", WatchWord, {1, 0, 2, 3}, true},
        {"1", WatchWord, {1, 1, 2, 3}, true},
        {"", WatchWord, {0, 1, 2, 3}, true},
        {"0,2", WatchWord, {0, 1, 2, 3}, false},
        {"-1,0", WatchWord, {0, 1, 2, 3}, false},
        {"0,-1", WatchWord, {0, 1, 2, 3}, true},  // only the first number takes a sign
        {"3,2,1,0", WatchDoubleWord, {3, 2, 1, 0}, true},
        {"3 2 1 0 7", WatchDoubleWord, {3, 2, 1, 0}, true},
        {"1,0,4,2", WatchDoubleWord, {0, 1, 2, 3}, false},
        {"99999999999,0", WatchWord, {0, 1, 2, 3}, false},
        {"5,6", WatchByte, {5, 6, 2, 3}, true},  // not used by a byte: not checked
    };
    for (const auto &c : cases) {
        const ByteOrder order = ParseByteOrder(c.text, c.format);
        EXPECT_EQ(order.entries, c.entries) << c.text;
        EXPECT_EQ(order.valid, c.valid) << c.text;
    }
}

TEST(PetrelByteOrder, TheDialogsTextNamesTheFormatsEntries)
{
    WatchItem item;
    // The item still has its default format at this point, so the order set here must not show in
    // the text. The same entries then print as two numbers for a word and four for a double word.
    item.byteOrder = {3, 2, 1, 0};
    EXPECT_EQ(FormatByteOrder(item), "");
    item.format = WatchWord;
    EXPECT_EQ(FormatByteOrder(item), "3,2");
    item.format = WatchDoubleWord;
    EXPECT_EQ(FormatByteOrder(item), "3,2,1,0");
}

using PetrelWatchFile = SessionTest;

TEST_F(PetrelWatchFile, SetWatchItemRefusesAnOrderOutOfRangeAndStoresTheItem)
{
    // The returned message does not mean the item was dropped. It is appended with the default
    // byte order, which is why the count below is 2 and row 0 holds 1000H.
    EXPECT_EQ(sim.SetWatchItem("1000H", WatchExternalMemory, WatchWord, 0, "0,2", 0, 0, 2, -1),
              "Invalid values specified for watch byte order.");
    EXPECT_EQ(sim.SetWatchItem("SP", WatchRegister, WatchByte, 0, "", 0, 0, 0, -1), "");
    ASSERT_EQ(sim.GetWatchCount(), 2);
    const WatchItem item = sim.GetWatchItem(0);
    EXPECT_EQ(item.byteOrder, kDefaultByteOrder);
    EXPECT_EQ(item.expression, "1000H");
    EXPECT_EQ(item.radix, 2);

    // The last argument 0 names an existing row, so B takes the place of 1000H and the count stays
    // at 2.
    EXPECT_EQ(sim.SetWatchItem("B", WatchRegister, WatchByte, 0, "", 0, 0, 4, 0), "");
    EXPECT_EQ(sim.GetWatchItem(0).expression, "B");
    EXPECT_EQ(sim.GetWatchCount(), 2);
    sim.SetWatchItem("X", WatchRegister, WatchByte, 0, "", 0, 0, 0, 5);  // no such row
    EXPECT_EQ(sim.GetWatchCount(), 2);
    sim.DeleteWatchItem(0);
    // Only one row is left by now, so row 7 does not exist and the call must change nothing.
    sim.DeleteWatchItem(7);
    ASSERT_EQ(sim.GetWatchCount(), 1);
    EXPECT_EQ(sim.GetWatchItem(0).expression, "SP");
    // Reading past the end yields a default item, so callers get a value even for a row that is
    // gone.
    EXPECT_EQ(sim.GetWatchItem(1), WatchItem{});
}

TEST_F(PetrelWatchFile, TheFileRoundTripsEveryFieldButTheAddress)
{
    suite_test::ScratchDir folder;
    sim.SetWatchItem("COUNTER", WatchExternalMemory, WatchDoubleWord, 0, "3,2,1,0", 0, 0, 2, -1);
    // The expression is the last field of a line, so its commas and its trailing blank can be read
    // back without quoting.
    sim.SetWatchItem("name, with commas ", WatchNoResource, WatchString, 0, "", 0, 12, 0, -1);
    sim.SetWatchItem("P1.3", WatchDirectMemory, WatchBit, 3, "", 1, 0, 4, -1);
    WatchItem resolved = sim.GetWatchItem(2);
    // 0x90 is 144, the fourth number of the third line below. The address is written out, but
    // loading puts it back to -1, so the comparison further down resets it first.
    resolved.address = 0x90;
    sim.PutWatchItem(2, resolved);
    sim.SaveWatchFile(folder.path());

    const std::string text = suite_test::fileBytes(folder / "WATCH.DAT").value_or("");
    EXPECT_EQ(text,
              "3, 2, 0, -1, 3, 2, 1, 0, 0, 0, 2, COUNTER\r\n"
              "-1, 3, 0, -1, 0, 1, 2, 3, 0, 12, 0, name, with commas \r\n"
              "2, 4, 3, 144, 0, 1, 2, 3, 1, 0, 4, P1.3\r\n");

    CSimulator other;
    other.LoadWatchFile(folder.path());
    ASSERT_EQ(other.GetWatchCount(), 3);
    for (int row = 0; row < 3; ++row) {
        WatchItem expected = sim.GetWatchItem(row);
        expected.address = -1;
        EXPECT_EQ(other.GetWatchItem(row), expected) << row;
    }
}

TEST_F(PetrelWatchFile, HostileLinesTakeDefaultsAndNeverOverrun)
{
    // The eleven numbers before the expression take three characters each, "3, " and so on, 33 in
    // all. A line is cut at 510 characters, so 510 - 33 = 477 of the 2000 X are kept.
    const std::string longExpression(2000, 'X');
    // Each field falls back on its own: in the first case type 9 becomes no resource and format 77
    // a byte, while the flag 5 is read as 1 and the expression survives. The byte order is the
    // exception, since one bad entry resets the four together. A stored address is discarded even
    // when it is a valid number.
    const struct {
        const char *name;
        std::string line;
        WatchItem expected;
    } cases[] = {
        {"fields out of range",
         "9, 77, 12, 5, 9, -4, 2, 3, 5, -8, 99, ACC",
         {WatchNoResource, WatchByte, 0, -1, {0, 1, 2, 3}, 1, 0, 0, "ACC"}},
        {"dword order out of range",
         "3, 2, 0, 0, 0, 1, 2, 4, 0, 0, 0, X",
         {WatchExternalMemory, WatchDoubleWord, 0, -1, {0, 1, 2, 3}, 0, 0, 0, "X"}},
        {"word order out of range",
         "3, 1, 0, 0, 2, 0, 2, 3, 0, 0, 0, X",
         {WatchExternalMemory, WatchWord, 0, -1, {0, 1, 2, 3}, 0, 0, 0, "X"}},
        {"missing numbers", "2, 4", {WatchDirectMemory, WatchBit, 0, -1, {0, 1, 2, 3}, 0, 0, 0, ""}},
        {"words for numbers", "A, B, C", {}},
        {"huge numbers",
         "99999999999999, 1, 7, 1, 1, 0, 2, 3, 0, 99999999999, 1, Y",
         {WatchNoResource, WatchWord, 7, -1, {1, 0, 2, 3}, 0, 0, 1, "Y"}},
        {"a long line is cut",
         "3, 0, 0, 0, 0, 1, 2, 3, 0, 0, 0, " + longExpression,
         {WatchExternalMemory, WatchByte, 0, -1, {0, 1, 2, 3}, 0, 0, 0, std::string(510 - 33, 'X')}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseWatchFileLine(c.line), c.expected) << c.name;

    // The blank text between the two records must not produce items, and the second record counts
    // although no line end follows it.
    const std::vector<WatchItem> items = ParseWatchFile("4, 0, 0, 0, 0, 1, 2, 3, 0, 0, 0, Cycles\n\r\n  \r"
                                                        "0, 0, 0, 0, 0, 1, 2, 3, 0, 0, 1, A");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].expression, "Cycles");
    EXPECT_EQ(items[1].radix, 1);
}

TEST_F(PetrelWatchFile, AMissingOrUnreadableFileLeavesTheListEmpty)
{
    suite_test::ScratchDir folder;
    sim.SetWatchItem("A", WatchRegister, WatchByte, 0, "", 0, 0, 0, -1);
    // The folder has no WATCH.DAT yet. Loading replaces the list instead of adding to it, so the
    // item set just before must be gone.
    sim.LoadWatchFile(folder.path());
    EXPECT_EQ(sim.GetWatchCount(), 0);

    std::filesystem::create_directory(folder / "WATCH.DAT");  // a folder of the name
    sim.SetWatchItem("A", WatchRegister, WatchByte, 0, "", 0, 0, 0, -1);
    EXPECT_FALSE(sim.SaveWatchFile(folder.path()));
    sim.LoadWatchFile(folder.path());
    EXPECT_EQ(sim.GetWatchCount(), 0);
    EXPECT_FALSE(sim.SaveWatchFile(folder / "no-such-folder"));
    // The path given here is the directory made above, so the file lands inside it and the save
    // succeeds.
    EXPECT_TRUE(sim.SaveWatchFile(folder / "WATCH.DAT"));
}

TEST_F(PetrelWatchFile, AFileFarLargerThanAWatchListIsRefusedAndNotSavedOver)
{
    suite_test::ScratchDir folder;
    std::string huge;
    // The record is 36 bytes long, so the text ends at the first multiple of 36 above the limit,
    // just enough to be refused.
    while (huge.size() <= platform::kMaxSmallFileBytes)
        huge += "0, 0, 0, 0, 0, 1, 2, 3, 0, 0, 0, A\r\n";
    const std::string path = folder.write("WATCH.DAT", huge);
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter prompts(prompter);
    sim.LoadWatchFile(folder.path());
    EXPECT_EQ(sim.GetWatchCount(), 0);
    EXPECT_EQ(prompter.messageTexts(),
              std::vector<std::string>{"The watch file " + path + " is too large to read: " +
                                       std::to_string(huge.size()) + " bytes, at most " +
                                       std::to_string(platform::kMaxSmallFileBytes) +
                                       ". The watch list starts empty and is not saved over it."});
    // The list now has an item worth saving, yet the save into the same folder must leave the
    // oversized file byte for byte as it was.
    sim.SetWatchItem("B", WatchRegister, WatchByte, 0, "", 0, 0, 0, -1);
    sim.SaveWatchFile(folder.path());
    EXPECT_EQ(suite_test::fileBytes(path), huge);

    // Elsewhere the list is saved as ever.
    suite_test::ScratchDir other;
    sim.SaveWatchFile(other.path());
    EXPECT_NE(suite_test::fileBytes(other / "WATCH.DAT"), std::nullopt);
}

TEST_F(PetrelWatchFile, TheCoverageReportListsEveryExecutedAddress)
{
    // The NOPs occupy addresses 0 to 2 and the jump address 3. Three steps run only the NOPs, so
    // address 3 has no count and must not appear in the report.
    assemble(sim,
             SourceFile{"cover.a51", {{"NOP", {0x00}}, {"NOP", {0x00}}, {"NOP", {0x00}}, {"SJMP $", {0x80, 0xFE}}}});
    sim.Start();
    sim.StepInto();
    sim.StepInto();
    sim.StepInto();
    const std::string header =
        "Coverage report\r\n\r\nAddress   Execution Count\r\n-------------------------------\r\n";
    EXPECT_EQ(sim.CoverageReport(), header + "     0          1\r\n     1          1\r\n     2          1\r\n");

    suite_test::ScratchDir folder;
    ASSERT_TRUE(sim.WriteCoverageReport(folder / "cover.rep"));
    EXPECT_EQ(suite_test::fileBytes(folder / "cover.rep"), sim.CoverageReport());
    EXPECT_FALSE(sim.WriteCoverageReport(folder / "missing/cover.rep"));

    sim.ClearCoverage();
    EXPECT_EQ(sim.CoverageReport(), header);
}

}  // namespace
}  // namespace petrel::testing
