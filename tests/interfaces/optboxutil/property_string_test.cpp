/*
 * Pins down a text format that holds one typed property per line, as key, type and value, and the
 * functions that read and change it. The tests start from a copy of asmText or a small literal
 * text, apply Modify calls, then compare the whole text or read values back with the Get calls.
 * The underscore forms work on std::string, the others on a char buffer. Where a call is refused,
 * most checks also look at whether the text or output variable stayed as it was.
 */
#include "interfaces/optboxutil/property_string.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

namespace {

// Keys are padded to 20 columns and numbers right-aligned in 6, so a number line has 32 characters
// with its newline; the last line has 56, which makes 312 in all. Two keys contain the name of a
// third, Data, to catch searches that match part of a key.
const std::string asmText = "Processor            int     51\n"
                            "GenerateListFile     int      0\n"
                            "Code                 hex  0x100\n"
                            "Xdata                hex 0x7000\n"
                            "Data                 hex   0x20\n"
                            "Idata                hex   0x80\n"
                            "Bit                  hex   0x00\n"
                            "Entry                hex      0\n"
                            "AsmIncludeDirectory  str \"C:\\Norvane\\Plover51\\Include\\\"\n";

struct IntCase {
    const char *key;
    bool hex;
    bool found;
    int value;
};

}  // namespace

TEST(PropertyString, KeysAreFoundByTheirWholeNameAndType)
{
    const IntCase cases[] = {
        {"Data", true, true, 0x20},  // not Xdata's or Idata's value
        {"Xdata", true, true, 0x7000},  {"Idata", true, true, 0x80},
        {"Bit", true, true, 0},         {"Entry", true, true, 0},  // a bare 0
        {"Code", true, true, 0x100},    {"Processor", false, true, 51},
        {"processor", false, true, 51}, {"Proc", false, false, 0},
        {"StackBase", false, false, 0}, {"Code", false, false, 0},  // a hex line is not an int line
        {"Processor", true, false, 0},  {"AsmIncludeDirectory", false, false, 0},
    };
    for (const IntCase &c : cases) {
        // A value that no line holds, so a failed lookup that wrote to its output would show in
        // the second check.
        int value = -12345;
        int ok = c.hex ? _GetHexProperty(asmText, c.key, &value) : _GetIntProperty(asmText, c.key, &value);
        EXPECT_EQ(ok != 0, c.found) << c.key;
        EXPECT_EQ(value, c.found ? c.value : -12345) << c.key;
    }
    std::string folder;
    ASSERT_TRUE(_GetStrProperty(asmText, "AsmIncludeDirectory", &folder));
    EXPECT_EQ(folder, "C:\\Norvane\\Plover51\\Include\\");
}

TEST(PropertyString, ModifiedValuesReadBackAsWritten)
{
    // The hex form stores the 32-bit pattern: -1 is written as 0xFFFFFFFF and has to come back as
    // -1.
    const int values[] = {0, 1, 51, 0x7F, 0xFFFF, 16384, -1, INT_MAX, INT_MIN};
    for (int v : values) {
        std::string text = asmText;
        int got = 0;
        ASSERT_TRUE(_ModifyHexProperty(text, "Data", v));
        ASSERT_TRUE(_GetHexProperty(text, "Data", &got));
        EXPECT_EQ(got, v);
        // asmText has no StackBase line, so this takes the path that appends, while Data above
        // takes the one that replaces.
        ASSERT_TRUE(_ModifyIntProperty(text, "StackBase", v));
        ASSERT_TRUE(_GetIntProperty(text, "StackBase", &got));
        EXPECT_EQ(got, v);
        // Xdata comes before Data, so a search inside longer keys would have overwritten this
        // line.
        ASSERT_TRUE(_GetHexProperty(text, "Xdata", &got));
        EXPECT_EQ(got, 0x7000);
    }
    // Backslashes are stored unescaped, so a folder ending in one stands right before the closing
    // quote and must not swallow it.
    for (const char *folder : {"", "/usr/share/suite/Include/", "C:\\a b\\", "x'y"}) {
        std::string text = asmText;
        std::string got;
        ASSERT_TRUE(_ModifyStrProperty(text, "AsmIncludeDirectory", folder));
        ASSERT_TRUE(_GetStrProperty(text, "AsmIncludeDirectory", &got));
        EXPECT_EQ(got, folder);
    }
}

TEST(PropertyString, LinesAreReplacedInPlaceAndMissingOnesAddedAtTheEnd)
{
    std::string text = asmText;
    ASSERT_TRUE(_ModifyHexProperty(text, "Data", 0x30));
    ASSERT_TRUE(_ModifyIntProperty(text, "UseXDATA", 1));
    ASSERT_TRUE(_ModifyStrProperty(text, "CIncludeDirectory", "/inc/"));
    ASSERT_TRUE(_ModifyHexProperty(text, "Code", 0));
    // A key over 20 characters or a number over 6 pushes the columns to the right, with one space
    // between the parts, instead of being cut.
    ASSERT_TRUE(_ModifyIntProperty(text, "AVeryLongKeyNameOfManyChars", 1234567));
    ASSERT_TRUE(_ModifyHexProperty(text, "Wide", -1));
    EXPECT_EQ(text,
              "Processor            int     51\n"
              "GenerateListFile     int      0\n"
              "Code                 hex      0\n"
              "Xdata                hex 0x7000\n"
              "Data                 hex   0x30\n"
              "Idata                hex   0x80\n"
              "Bit                  hex   0x00\n"
              "Entry                hex      0\n"
              "AsmIncludeDirectory  str \"C:\\Norvane\\Plover51\\Include\\\"\n"
              "UseXDATA             int      1\n"
              "CIncludeDirectory    str \"/inc/\"\n"
              "AVeryLongKeyNameOfManyChars int 1234567\n"
              "Wide                 hex 0xFFFFFFFF\n");
}

TEST(PropertyString, ALineAlreadyHoldingTheValueStaysAsWritten)
{
    std::string text = asmText;
    // Bit holds 0x00, which a rewrite would turn into a bare 0, so this call shows that numbers
    // are compared and not their spelling. The other two lines would look the same even if
    // rewritten.
    ASSERT_TRUE(_ModifyHexProperty(text, "Bit", 0));
    ASSERT_TRUE(_ModifyHexProperty(text, "Code", 0x100));
    ASSERT_TRUE(_ModifyIntProperty(text, "Processor", 51));
    EXPECT_EQ(text, asmText);
}

TEST(PropertyString, LineEndsOfTheTextAreKept)
{
    // New lines take the line end the text already uses, or a plain newline if it is empty. A last
    // line without an end gets one before anything is appended, so "Code hex 100" becomes "Code
    // hex 100\r" and Entry starts on its own line. Replaced lines are laid out in columns;
    // untouched ones keep their spacing.
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"Processor            int     51\r\nCode                 hex  0x100\r\n",
         "Processor            int     52\r\nCode                 hex  0x100\r\n"
         "Entry                hex 0x8000\r\n"},
        {"Processor int 51\rCode hex 100",
         "Processor            int     52\rCode hex 100\rEntry                hex 0x8000\r"},
        {"Code hex 100\nProcessor int 51",
         "Code hex 100\nProcessor            int     52\n"
         "Entry                hex 0x8000\n"},
        {"", "Processor            int     52\nEntry                hex 0x8000\n"},
    };
    for (const auto &c : cases) {
        std::string text = c.text;
        ASSERT_TRUE(_ModifyIntProperty(text, "Processor", 52));
        ASSERT_TRUE(_ModifyHexProperty(text, "Entry", 0x8000));
        EXPECT_EQ(text, c.expected);
        int code = 0;
        // Hex values are read with or without the prefix, so 100 and 0x100 both give 0x100.
        EXPECT_EQ(_GetHexProperty(text, "Code", &code), c.text.empty() ? 0 : 1);
        EXPECT_EQ(code, c.text.empty() ? 0 : 0x100);
    }
}

TEST(PropertyString, FirstLineOfAKeyCounts)
{
    std::string text = "Code hex 10\nCode hex 20\n";
    int value = 0;
    ASSERT_TRUE(_GetHexProperty(text, "Code", &value));
    EXPECT_EQ(value, 0x10);
    // Reading and writing must agree on which duplicate counts, or a written value would not be
    // read back.
    ASSERT_TRUE(_ModifyHexProperty(text, "Code", 0x30));
    EXPECT_EQ(text, "Code                 hex   0x30\nCode hex 20\n");
}

TEST(PropertyString, ValuesThatWouldAddLinesOrBreakTheLayoutAreRefused)
{
    // The first value closes its quotes early and would add a complete UseXDATA line. A line feed
    // or carriage return would split the line, and an inner quote would end the value too soon. A
    // key that is empty or has a space or quote could not be told from the type after it.
    const struct {
        const char *key;
        const char *value;
    } cases[] = {
        {"CIncludeDirectory", "/a\"\nUseXDATA             int      0\n"},
        {"CIncludeDirectory", "/a\nb/"},
        {"CIncludeDirectory", "/a\rb/"},
        {"CIncludeDirectory", "/a\"b/"},
        {"", "x"},
        {"Two words", "x"},
        {"Quote\"d", "x"},
    };
    for (const auto &c : cases) {
        std::string text = asmText;
        EXPECT_FALSE(_ModifyStrProperty(text, c.key, c.value)) << c.key << " " << c.value;
        EXPECT_EQ(text, asmText);
    }
    std::string text = asmText;
    EXPECT_FALSE(_ModifyIntProperty(text, "New\nKey", 1));
    EXPECT_EQ(text, asmText);
}

TEST(PropertyString, TextsNeverGrowBeyondTheirLimit)
{
    // The folder that makes the text exactly 4095 characters long, and one more.
    const std::size_t oldFolder = std::string("C:\\Norvane\\Plover51\\Include\\").size();
    // That is 4095 - 312 + 28 + 1 = 3812 characters, which gives a text of 4096, one over the
    // limit. The pop_back below brings it to 4095, which is accepted.
    std::string folder(MaxPropertyStringLength - asmText.size() + oldFolder + 1, 'f');
    std::string text = asmText;
    EXPECT_FALSE(_ModifyStrProperty(text, "AsmIncludeDirectory", folder));
    EXPECT_EQ(text, asmText);
    folder.pop_back();
    EXPECT_TRUE(_ModifyStrProperty(text, "AsmIncludeDirectory", folder));
    EXPECT_EQ(text.size(), MaxPropertyStringLength);
}

TEST(PropertyString, BufferFormsNeverWriteBeyondTheBuffer)
{
    char buffer[4096];
    std::snprintf(buffer, sizeof buffer, "%s", asmText.c_str());
    ASSERT_TRUE(ModifyIntProperty(buffer, sizeof buffer, "Processor", 515));
    ASSERT_TRUE(ModifyStrProperty(buffer, sizeof buffer, "CIncludeDirectory", "/inc/"));
    int value = 0;
    ASSERT_TRUE(GetIntProperty(buffer, "Processor", &value));
    EXPECT_EQ(value, 515);
    ASSERT_TRUE(GetHexProperty(buffer, "Data", &value));
    EXPECT_EQ(value, 0x20);

    char folder[6];
    // The size includes the terminating null, so the 5 characters of "/inc/" need 6.
    EXPECT_FALSE(GetStrProperty(buffer, "CIncludeDirectory", folder, 5));
    ASSERT_TRUE(GetStrProperty(buffer, "CIncludeDirectory", folder, 6));
    EXPECT_STREQ(folder, "/inc/");

    // A buffer just large enough for the text takes no new line.
    std::string text = asmText;
    // The buffer holds the 312 characters, the null and a guard byte '#'. The sizes passed below
    // leave the guard out, so a write one past the end would change it.
    std::vector<char> tight(text.begin(), text.end());
    tight.push_back('\0');
    tight.push_back('#');
    EXPECT_FALSE(ModifyIntProperty(tight.data(), tight.size() - 1, "UseXDATA", 1));
    EXPECT_EQ(std::string(tight.data()), asmText);
    EXPECT_EQ(tight.back(), '#');
    // Same length value: fits.
    EXPECT_TRUE(ModifyIntProperty(tight.data(), tight.size() - 1, "Processor", 52));

    // A text without its end inside the buffer is not read.
    char unterminated[4] = {'a', 'b', 'c', 'd'};
    EXPECT_FALSE(ModifyIntProperty(unterminated, sizeof unterminated, "K", 1));
    EXPECT_FALSE(GetIntProperty(nullptr, "Processor", &value));
    EXPECT_FALSE(ModifyStrProperty(buffer, sizeof buffer, "K", nullptr));
}

TEST(PropertyString, HexStrToInt)
{
    // Spaces around the number are ignored but not inside it, and a sign is refused. The limit is
    // on the value, not on the digits: 000000000001 is 1, while 100000000 needs 33 bits. FFFFFFFF
    // fills all 32 and becomes -1.
    const struct {
        const char *text;
        bool ok;
        int value;
    } cases[] = {
        {"0", true, 0},          {"7F", true, 0x7F},        {"7f", true, 0x7F},
        {"0x100", true, 0x100},  {"0X7000", true, 0x7000},  {" 20 ", true, 0x20},
        {"0x0040", true, 0x40},  {"FFFFFFFF", true, -1},    {"000000000001", true, 1},
        {"", false, 0},          {"0x", false, 0},          {"G0", false, 0},
        {"xyz", false, 0},       {"-1", false, 0},          {"1 2", false, 0},
        {"100000000", false, 0}, {"0x7FFF ", true, 0x7FFF},
    };
    for (const auto &c : cases) {
        int value = -777;
        EXPECT_EQ(HexStrToInt(c.text, &value) != 0, c.ok) << '"' << c.text << '"';
        EXPECT_EQ(value, c.ok ? c.value : -777) << '"' << c.text << '"';
    }
}

TEST(PropertyString, DirectoryExists)
{
    namespace fs = std::filesystem;
    const suite_test::ScratchDir scratch;
    const fs::path &dir = scratch.path();
    fs::create_directories(dir / "sub");
    scratch.write("file", "");
    EXPECT_TRUE(DirectoryExists(dir.c_str()));
    EXPECT_TRUE(DirectoryExists((dir.string() + "/").c_str()));
    // Backslashes count as separators too, even on a platform that uses slashes.
    EXPECT_TRUE(DirectoryExists((dir.string() + "\\sub\\").c_str()));
    EXPECT_FALSE(DirectoryExists((dir / "file").c_str()));
    EXPECT_FALSE(DirectoryExists((dir / "missing").c_str()));
    EXPECT_FALSE(DirectoryExists(""));
    EXPECT_FALSE(DirectoryExists(nullptr));
}
