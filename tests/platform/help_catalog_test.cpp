// The help catalog: what the build writes reads back the same, a damaged
// file is refused with the line, and F1's keyword lookup and the search
// find what the help windows open.
#include "platform/help_catalog.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

HelpCatalog sample()
{
    HelpCatalog c;
    c.contents = {{1, "index.html", "Contents"}, {2, "index.html#start", "Start"}};
    // DB stands on two pages, so a lookup has to choose by the pages asked for. Map file is the
    // one entry that is not a keyword: it is listed in the index but F1 must not find it.
    c.index = {{"DB", "absolute-assembler.html#kw-db", "Absolute assembler", true},
               {"DB", "relocatable-assembler.html#kw-db", "Relocatable assembler", true},
               {"INCLUDE", "preprocessor.html#kw-include", "Preprocessor", true},
               {"MOV", "isa-mov.html#kw-mov", "MOV: Move", true},
               {"Map file", "linker.html#map-file", "Linker", false}};
    c.sections = {{"linker.html", "Linker", "The linker places segments and writes the map file."},
                  {"linker.html#map-file", "Linker: Map file", "Lines of addresses."},
                  {"debugger.html", "Debugger", "Breakpoints stop where the map file says."}};
    c.targets = {"index.html", "index.html#start", "isa-mov.html", "isa-mov.html#kw-mov", "linker.html#map-file"};
    return c;
}

TEST(HelpCatalog, ReadsBackWhatItWrote)
{
    std::string error;
    const std::optional<HelpCatalog> read = HelpCatalog::parse(sample().serialize(), &error);
    ASSERT_TRUE(read) << error;
    // Comparing the serialized texts covers all that is written to the file; the checks below look
    // at single fields directly.
    EXPECT_EQ(read->serialize(), sample().serialize());
    EXPECT_EQ(read->index[4].term, "Map file");
    EXPECT_FALSE(read->index[4].keyword);
    EXPECT_EQ(read->contents[1].level, 2);
}

TEST(HelpCatalog, ATabOrLineEndInATextCannotBreakItsLine)
{
    HelpCatalog c = sample();
    // Tabs separate the fields of a catalog line and a line feed ends it, so serialize writes both
    // as spaces. The text comes back changed, but the line stays whole.
    c.sections[0].text = "one\ttwo\nthree";
    const std::optional<HelpCatalog> read = HelpCatalog::parse(c.serialize(), nullptr);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->sections[0].text, "one two three");
}

TEST(HelpCatalog, ADamagedCatalogIsRefusedWithTheLine)
{
    struct Case {
        const char *text;
        const char *error;
    };
    const Case cases[] = {
        {"", "it is not a help catalog"},
        {"<html>", "it is not a help catalog"},
        {"# help catalog 1\nC\t1\tindex.html\tContents\nC\tx\tpage.html\tTitle\n", "line 3 is damaged"},
        {"# help catalog 1\nI\tk\tMOV\n", "line 2 is damaged"},
        {"# help catalog 1\nI\tq\tMOV\tisa-mov.html\tMOV\n", "line 2 is damaged"},
        {"# help catalog 1\nT\t\n", "line 2 is damaged"},
    };
    for (const Case &c : cases) {
        std::string error;
        EXPECT_FALSE(HelpCatalog::parse(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    std::string error;
    // A line that starts with an unknown letter is skipped, so a catalog with added kinds of lines
    // can still be read.
    EXPECT_TRUE(HelpCatalog::parse("# help catalog 1\nX\tfrom a later catalog\n", &error)) << error;
}

TEST(HelpCatalog, AMissingCatalogNamesItsPath)
{
    std::string error;
    EXPECT_FALSE(HelpCatalog::load("/nonexistent/manual", &error));
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // error begins with the path.
    EXPECT_EQ(error.rfind("/nonexistent/manual/catalog.txt: ", 0), 0u) << error;
}

TEST(HelpCatalog, AKeywordIsFoundOnTheFirstPageAskedForInAnyCase)
{
    const HelpCatalog c = sample();
    // Pages are matched by their beginning: "isa-" covers isa-mov.html and its like, so one entry
    // stands for a whole group of pages.
    const std::string_view relocatable[] = {"relocatable-assembler.html", "preprocessor.html", "isa-"};
    const std::string_view absolute[] = {"absolute-assembler.html", "isa-"};
    struct Case {
        const char *word;
        // A view only: the arrays above must outlive the cases.
        std::span<const std::string_view> pages;
        const char *target;  // "" for none
    };
    // The same word db leads to different pages through the two lists. INCLUDE is not found
    // through the absolute list, since its page is not in it, and a word made only of marks finds
    // nothing.
    const Case cases[] = {
        {"db", relocatable, "relocatable-assembler.html#kw-db"},
        {"DB", absolute, "absolute-assembler.html#kw-db"},
        {"mov", absolute, "isa-mov.html#kw-mov"},
        {"#include", relocatable, "preprocessor.html#kw-include"},
        {"include", absolute, ""},
        {"Map", relocatable, ""},
        {"map file", relocatable, ""},
        {"", relocatable, ""},
        {"::", relocatable, ""},
    };
    for (const Case &k : cases)
        EXPECT_EQ(c.keywordTarget(k.word, k.pages).value_or(""), k.target) << k.word;
}

TEST(HelpCatalog, AKeywordIsTheWordWithoutTheMarksAroundIt)
{
    EXPECT_EQ(helpKeyword("#include"), "include");
    EXPECT_EQ(helpKeyword("loop:"), "loop");
    EXPECT_EQ(helpKeyword("%TITLE"), "TITLE");
    // Marks inside the word stay; only those at its ends are removed.
    EXPECT_EQ(helpKeyword("P1.3"), "P1.3");
    EXPECT_EQ(helpKeyword("@R0"), "R0");
}

TEST(HelpCatalog, SearchFindsSectionsWithEveryWordAndPutsTitleHitsFirst)
{
    const HelpCatalog c = sample();
    // Turns the results into titles in their given order, so that the ranking is compared too.
    auto titles = [&c](std::string_view query) {
        std::vector<std::string> out;
        for (const HelpSection *s : c.search(query))
            out.push_back(s->title);
        return out;
    };
    // Case does not matter, and both words must occur. The map file section comes first because
    // its title holds both; Linker and Debugger match in their text and keep the catalog's order.
    EXPECT_EQ(titles("map FILE"), (std::vector<std::string>{"Linker: Map file", "Linker", "Debugger"}));
    EXPECT_EQ(titles("breakpoints map"), std::vector<std::string>{"Debugger"});
    EXPECT_TRUE(titles("  ").empty());
    // Each word occurs in some section, but no section has both.
    EXPECT_TRUE(titles("segments breakpoints").empty());
}

TEST(HelpCatalog, KnowsItsTargets)
{
    const HelpCatalog c = sample();
    EXPECT_TRUE(c.hasTarget("isa-mov.html#kw-mov"));
    EXPECT_TRUE(c.hasTarget("index.html"));
    // The page is known but this anchor is not, so the whole target is compared, not just the page
    // part.
    EXPECT_FALSE(c.hasTarget("isa-mov.html#kw-add"));
    EXPECT_FALSE(c.hasTarget("missing.html"));
}

}  // namespace
}  // namespace platform
