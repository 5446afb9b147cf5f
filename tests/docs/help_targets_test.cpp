// What the IDEs open in the installed manual: every page their help
// commands, dialogs and windows name is there, and F1 finds an entry for
// every word of each language the IDE's editor holds: every keyword of the
// assemblers and the preprocessor, every mnemonic, every predefined name.
#include "petrel/asm/predefined_names.h"
#include "petrel/shell/help_topics.h"
#include "platform/help_catalog.h"
#include "plover51/shell/help_topics.h"
#include "toolchain/common/sfr_names.h"

#include "keyword_table.h"
#include "petrel/asm/src/keywords.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The catalog is read on the first call and shared by the tests after that. A failed load is
// reported once, in the test that called first; every later caller gets the same empty catalog.
const platform::HelpCatalog &manual()
{
    static const platform::HelpCatalog catalog = [] {
        std::string error;
        const std::string folder = (std::filesystem::path(SUITE_BINARY_DIR) / "Documents" /
                                    platform::ManualFolderName)
                                       .string();
        std::optional<platform::HelpCatalog> loaded = platform::HelpCatalog::load(folder, &error);
        if (!loaded)
            ADD_FAILURE() << error;
        // An empty catalog instead of an exception lets the calling test go on.
        return loaded.value_or(platform::HelpCatalog{});
    }();
    return catalog;
}

// The cast to unsigned char is needed because tolower is undefined for negative values other than
// EOF, which a signed char can hold.
std::string lower(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

TEST(HelpTargets, EveryPageTheIdesNameIsInTheManual)
{
    const platform::HelpCatalog &catalog = manual();
    EXPECT_TRUE(catalog.hasTarget(std::string(platform::HelpContentsPage)));
    EXPECT_TRUE(catalog.hasTarget(plover51::Mcs51OverviewTopic));
    for (const platform::HelpTopicName &topic : plover51::DialogHelpTopics)
        EXPECT_TRUE(catalog.hasTarget(topic.target)) << topic.name << ": " << topic.target;
    for (const platform::HelpTopicName &topic : petrel::PetrelHelpTopics)
        EXPECT_TRUE(catalog.hasTarget(topic.target)) << topic.name << ": " << topic.target;
}

TEST(HelpTargets, F1FindsTheEntryOfEveryWordOfTheMainIdesLanguages)
{
    const platform::HelpCatalog &catalog = manual();
    // A word without an entry becomes an empty string, so it shows up as a failed comparison with
    // the word in the message and the loop goes on to the next one.
    auto target = [&catalog](std::string_view word) {
        return catalog.keywordTarget(word, plover51::KeywordHelpPages).value_or("");
    };
    for (const tovan51v2::Keyword &keyword : tovan51v2::KeywordTable) {
        const std::string found = target(keyword.text);
        // A keyword that is also a mnemonic must lead to its own page, so "mov" has to give
        // "isa-mov.html#kw-mov". The text is used as it stands, without lower(), so the match
        // depends on its case.
        if (isa51::mnemonicFromName(keyword.text))
            EXPECT_EQ(found, "isa-" + std::string(keyword.text) + ".html#kw-" + std::string(keyword.text));
        else
            EXPECT_EQ(found.rfind("relocatable-assembler.html#kw-", 0), 0u) << keyword.text << ": " << found;
    }
    for (const char *directive : {"#include", "#define", "#undefine", "#ifdef", "#ifndef", "#elseif", "#else",
                                  "#endif"})
        EXPECT_EQ(target(directive).rfind("preprocessor.html#kw-", 0), 0u) << directive;
    // The absolute assembler's words that the relocatable one lacks.
    for (const char *control : {"#case", "#nocase", "#list", "#object", "#symbol"})
        EXPECT_EQ(target(control).rfind("absolute-assembler.html#kw-", 0), 0u) << control;
    // A name may occur in more than one table while the lookup yields a single target, so only the
    // common "sfr-" prefix is required, not a particular page.
    for (const int table : {1, 2, 3})
        for (const toolchain::SfrName &name : toolchain::predefinedSfrNames(table))
            EXPECT_EQ(target(name.name).rfind("sfr-", 0), 0u) << name.name;
}

TEST(HelpTargets, F1FindsTheEntryOfEveryWordOfTheStandAloneAssembler)
{
    const platform::HelpCatalog &catalog = manual();
    auto target = [&catalog](std::string_view word) {
        return catalog.keywordTarget(word, petrel::PetrelKeywordPages).value_or("");
    };
    // Mnemonics share the instruction pages with the other assembler, and the remaining words of
    // the table belong to this assembler's own page. Page names and ids are in lower case, hence
    // lower() on the expected side.
    for (const petrel::MnemonicRow &row : petrel::kMnemonicTable) {
        const std::string found = target(row.name);
        if (isa51::mnemonicFromName(row.name))
            EXPECT_EQ(found, "isa-" + lower(row.name) + ".html#kw-" + lower(row.name));
        else
            EXPECT_EQ(found, "petrel-assembler.html#kw-" + lower(row.name));
    }
    for (std::string_view directive : petrel::kDirectiveTable)
        EXPECT_EQ(target(directive).rfind("petrel-assembler.html#kw-", 0), 0u) << directive;
    // These words are listed by hand, so one added to the assembler has to be added here too.
    for (const char *word : {"HIGH", "LOW", "AND", "OR", "MOD"})
        EXPECT_EQ(target(word).rfind("petrel-assembler.html#kw-", 0), 0u) << word;
    // Special function registers and bits share one page, so the full target can be compared, id
    // included.
    for (int i = 0; i < petrel::GetSfrCount(); ++i)
        EXPECT_EQ(target(petrel::GetSfrName(i)->name), "sfr-petrel.html#kw-" + lower(petrel::GetSfrName(i)->name));
    for (int i = 0; i < petrel::GetBitCount(); ++i)
        EXPECT_EQ(target(petrel::GetBitName(i)->name), "sfr-petrel.html#kw-" + lower(petrel::GetBitName(i)->name));
}

}  // namespace
