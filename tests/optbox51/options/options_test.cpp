// The option values and field checks, without Qt.
#include "optbox51/options/options.h"

#include "optbox_test_support.h"

using namespace optbox51;

TEST(Options, ProcessorSelection)
{
    // Values outside the known set, a missing key and a key of type hex all give 51. The four
    // values at the end are kept as read but have no item of their own, so they show as item 0.
    const struct {
        const char *text;
        int processor;
        int item;
    } taken[] = {
        {"Processor int 51\n", 51, 0},
        {"Processor int 52\n", 52, 1},
        {"Processor int 515\n", 515, 2},
        {"Processor int 80\n", 51, 0},
        {"", 51, 0},
        {"Processor hex 52\n", 51, 0},
        // Told apart by the absolute assembler, so kept while not changed.
        {"Processor int 32\n", 32, 0},
        {"Processor int 320\n", 320, 0},
        {"Processor int 535\n", 535, 0},
        {"Processor int 537\n", 537, 0},
    };
    for (const auto &c : taken) {
        EXPECT_EQ(processorFromText(c.text), c.processor) << c.text;
        EXPECT_EQ(processorItem(c.processor), c.item) << c.text;
    }
    // Item -1 means that the combo was left alone and keeps the value, as 537 does. Items 0, 1 and
    // 2 store 51, 52 and 515, even where item 0 was already the one shown.
    const struct {
        int processor;
        int item;
        int after;
    } selected[] = {
        {537, -1, 537}, {537, 0, 51}, {537, 1, 52}, {537, 2, 515}, {320, -1, 320}, {320, 0, 51},
        {52, 0, 51},    {52, 1, 52},  {515, 0, 51}, {51, 2, 515},  {51, -1, 51},
    };
    for (const auto &c : selected)
        EXPECT_EQ(processorAfterSelection(c.processor, c.item), c.after) << c.processor << " item " << c.item;
}

TEST(Options, MissingKeysTakeTheirDefaults)
{
    AsmOptions a = readAsmOptions("Processor int 52\nData hex 30\nEntry hex 0\n", "/inc/");
    EXPECT_EQ(a.processor, 52);
    // Digits of a hex key are read as hexadecimal even without "0x", so 30 means 48.
    EXPECT_EQ(a.data, 0x30);
    EXPECT_EQ(a.code, 0x100);
    EXPECT_EQ(a.xdata, 0x7000);
    EXPECT_EQ(a.idata, 0x80);
    EXPECT_EQ(a.bit, 0);
    EXPECT_EQ(a.entry, 0);
    EXPECT_EQ(a.listFile, 0);
    EXPECT_EQ(a.debugInfo, 0);
    // The folder passed in stands in for the missing key. The C reader is given none here, so its
    // folder stays empty.
    EXPECT_EQ(a.includeFolder, "/inc/");

    COptions c = readCOptions("Processor int 515\nGenerateSrcFile int 1\n");
    EXPECT_EQ(c.processor, 515);
    EXPECT_EQ(c.srcFile, 1);
    EXPECT_EQ(c.includeFolder, "");
    // These two keys are missing from the text as well; their defaults are 1 and 16384.
    EXPECT_EQ(c.useXdata, 1);
    EXPECT_EQ(c.stackBase, 16384);
}

TEST(Options, WriteBackAddsTheCompilersMemoryKeysAfterTheOthers)
{
    std::string text = "Processor            int     51\n"
                       "GenerateSrcFile      int      1\n"
                       "CIncludeDirectory    str \"/inc/\"\n";
    // Reading fills in the missing memory keys, and writing then puts them into the same text.
    // Lines already there keep their place and spacing, while new keys go to the end.
    COptions c = readCOptions(text);
    ASSERT_TRUE(writeCOptions(c, text));
    EXPECT_EQ(text,
              "Processor            int     51\n"
              "GenerateSrcFile      int      1\n"
              "CIncludeDirectory    str \"/inc/\"\n"
              "UseXDATA             int      1\n"
              "StackBase            int  16384\n");
}

TEST(Options, HexFields)
{
    // The text is cut to 255 characters before it is checked. With 254 zeros and "1x", the "x" is
    // character 256 and drops out, leaving 1. With 254 zeros and "x", it is character 255 and
    // makes the field invalid.
    const struct {
        std::string text;
        int high;
        FieldCheck check;
        int value;
    } cases[] = {
        {"7F", 0x7F, FieldCheck::Valid, 0x7F},
        {"80", 0x7F, FieldCheck::OutOfRange, 0},
        {"G0", 0xFF, FieldCheck::NotANumber, 0},
        {"", 0xFF, FieldCheck::NotANumber, 0},
        {"0x0040", 0xFF, FieldCheck::Valid, 0x40},
        {"FFFF", 0xFFFF, FieldCheck::Valid, 0xFFFF},
        {"10000", 0xFFFF, FieldCheck::OutOfRange, 0},
        {"FFFFFFFF", 0xFFFF, FieldCheck::OutOfRange, 0},  // below 0
        // Only the first 255 characters count.
        {std::string(254, '0') + "1x", 0xFF, FieldCheck::Valid, 1},
        {std::string(255, '0') + "x", 0xFF, FieldCheck::Valid, 0},
        {std::string(254, '0') + "x", 0xFF, FieldCheck::NotANumber, 0},
    };
    for (const auto &c : cases) {
        // Set anew for each case, so the check below shows that a refused field leaves it at 0.
        int value = 0;
        EXPECT_EQ(checkHexField(c.text, 0, c.high, &value), c.check) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

using FolderTest = OptboxTest;

TEST_F(FolderTest, IncludeFolderMustExistAndKeepTheLinesWhole)
{
    // Both folders really exist, so their refusal below comes from the name alone. A quote would
    // end the quoted value early, and a line break would split the option's line in two.
    fs::create_directories(root_ / "with\"quote");
    fs::create_directories(root_ / "with\nbreak");
    EXPECT_TRUE(validIncludeFolder(includeFolder()));
    // The slash at the end is optional.
    EXPECT_TRUE(validIncludeFolder((root_ / "Include").string()));
    EXPECT_FALSE(validIncludeFolder((root_ / "missing").string() + "/"));
    EXPECT_FALSE(validIncludeFolder(""));
    EXPECT_FALSE(validIncludeFolder((root_ / "with\"quote").string() + "/"));
    EXPECT_FALSE(validIncludeFolder((root_ / "with\nbreak").string() + "/"));
}
