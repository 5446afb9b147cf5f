/*
 * Parses keyword files into tables that map a word to an index into a list of colours, and checks
 * where such files are looked for. A keyword names a colour, the colours section gives that name
 * its value, and the colour passed by the caller fills in for names without one. The tests also
 * pin the limits on word length, word count and total bytes, beyond which keywords are dropped
 * while the table still loads.
 */
#include "plover51/editor/keyword_table.h"

#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

using namespace plover51;

namespace {

constexpr Rgb Blue{0, 0, 255};

}  // namespace

TEST(KeywordTable, KeywordsTakeTheColourOfTheirName)
{
    // The last argument turns case-sensitive lookup on; it is off here, so "mov" finds MOV.
    const KeywordTable table = KeywordTable::parse("[Keywords]\r\nMOV=Mnemonic\r\nR0=Register\r\nEQU=Directive\r\n"
                                                   "[Colors]\r\nMnemonic=0,0,200\r\nRegister=128,0,128\r\n",
                                                   "assembly", Blue, false);
    ASSERT_TRUE(table.loaded());
    EXPECT_EQ(table.size(), 3u);
    // find gives an index into colours(), not a colour. value() and at() throw on a missing word
    // or a bad index, so a failed lookup cannot pass unseen.
    auto colour = [&](std::string_view word) { return table.colours().at(table.find(word).value()); };
    EXPECT_EQ(colour("MOV"), (Rgb{0, 0, 200}));
    EXPECT_EQ(colour("mov"), (Rgb{0, 0, 200}));
    EXPECT_EQ(colour("R0"), (Rgb{128, 0, 128}));
    // No entry for "Directive" in Colors: the section's keyword colour.
    EXPECT_EQ(colour("equ"), Blue);
    EXPECT_FALSE(table.find("MOVX").has_value());
}

TEST(KeywordTable, SectionNamedLikeTheFileStandsInForKeywords)
{
    // There is no [Keywords] section, so the section named like the title, "c", is read in its
    // place.
    const KeywordTable byTitle = KeywordTable::parse("[c]\nint=Keyword\nwhile=Keyword\n", "c", Blue, true);
    ASSERT_TRUE(byTitle.loaded());
    EXPECT_TRUE(byTitle.find("while").has_value());
    EXPECT_FALSE(byTitle.find("WHILE").has_value());  // case-sensitive

    // None of these yields a keyword: a section of another name, no text, a section without
    // entries, and text without sections. The table then reports itself as not loaded.
    for (const char *text : {"[other]\nint=Keyword\n", "", "[Keywords]\n", "no sections at all\n"})
        EXPECT_FALSE(KeywordTable::parse(text, "c", Blue, true).loaded()) << text;
}

TEST(KeywordTable, LongKeywordsAndKeywordsPastTheTableAreSkipped)
{
    std::string text = "[Keywords]\n";
    // 27 characters is the longest keyword taken; the one of 28 is skipped without using up a
    // place.
    text += std::string(27, 'k') + "=x\n" + std::string(28, 'l') + "=x\n";
    for (int i = 0; i < 2100; ++i)
        text += "w" + std::to_string(i) + "=x\n";
    const KeywordTable table = KeywordTable::parse(text, "big", Blue, false);
    EXPECT_TRUE(table.find(std::string(27, 'k')).has_value());
    EXPECT_FALSE(table.find(std::string(28, 'l')).has_value());
    // The 27-character word takes one place and w0 to w2046 take 2047 more, which makes 2048 and
    // fills the table. That is why w2047 is the first to be left out.
    EXPECT_EQ(table.size(), MaxKeywords);
    EXPECT_TRUE(table.find("w2046").has_value());
    EXPECT_FALSE(table.find("w2047").has_value());

    // The names come in one piece of bounded size: long names fill it first.
    std::string wide = "[Keywords]\n";
    for (int i = 0; i < 2000; ++i)
        wide += std::string(20, 'a') + std::to_string(100000 + i) + "=x\n";
    const KeywordTable filled = KeywordTable::parse(wide, "wide", Blue, false);
    // Each name has 20 letters and 6 digits, and a terminator makes it 27 bytes. Two bytes of the
    // list are not available to names.
    EXPECT_EQ(filled.size(), (KeywordListBytes - 2) / 27);
}

TEST(KeywordTable, ShippedFilesReadAndAFileFoundBesideTheProgram)
{
    const std::string data = std::string(SUITE_SOURCE_DIR) + "/plover51/editor/data";
    const KeywordTable assembly = KeywordTable::load(data + "/assembly.kwd", Blue, false);
    ASSERT_TRUE(assembly.loaded());
    for (const char *word : {"mov", "ACALL", "djnz", "R7", "dptr", "ORG", "equ", "rseg", "#include"})
        EXPECT_TRUE(assembly.find(word).has_value()) << word;
    // The section's blue, which the mnemonics share, and three more.
    EXPECT_EQ(assembly.colours().size(), 4u);

    const KeywordTable c = KeywordTable::load(data + "/c.kwd", Blue, true);
    ASSERT_TRUE(c.loaded());
    EXPECT_TRUE(c.find("volatile").has_value());
    EXPECT_FALSE(c.find("Volatile").has_value());
    EXPECT_FALSE(KeywordTable::load(data + "/default.kwd", Blue, false).loaded());
    EXPECT_FALSE(KeywordTable::load(data + "/missing.kwd", Blue, false).loaded());

    suite_test::ScratchDir scratch;
    std::filesystem::create_directories(scratch / "install");
    std::filesystem::create_directories(scratch / "bin");
    suite_test::ScratchDir::writeFile(scratch / "install/mine.kwd", "[Keywords]\nX=y\n");
    // The first directory wins when it holds the file. Otherwise the path in the second is
    // returned, even though no c.kwd exists there, and a full path comes back as it is.
    EXPECT_EQ(ResolveKeywordFile("mine.kwd", scratch / "install", scratch / "bin"), scratch / "install/mine.kwd");
    EXPECT_EQ(ResolveKeywordFile("c.kwd", scratch / "install", scratch / "bin"), scratch / "bin/c.kwd");
    EXPECT_EQ(ResolveKeywordFile(scratch / "install/mine.kwd", "", scratch / "bin"), scratch / "install/mine.kwd");
}
