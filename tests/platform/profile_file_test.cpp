/*
 * Parses one text that packs in the odd cases of Windows profile files, then queries it by section
 * and key. Names are compared without regard to case, and a missing key is told apart from an
 * empty value.
 */
#include "platform/profile_file.h"

#include <gtest/gtest.h>

using platform::ProfileFile;

TEST(ProfileFile, ReadsAsTheWindowsProfileCallsDo)
{
    // Lines end here in CR LF, in CR alone and in LF alone, and all three must split the text.
    const ProfileFile file = ProfileFile::parse("top=ignored\r\n"
                                                "[Keywords]\r\n"
                                                "  MOV = Mnemonic  \r\n"
                                                "; a comment\r"
                                                "mov=Second\n"
                                                "NOP\n"
                                                "quoted=\"a, b; c\"\n"
                                                "=no name\n"
                                                "[colors]\n"
                                                "Mnemonic=0,0,255\n"
                                                "[KEYWORDS]\n"
                                                "LATER=x\n"
                                                "[Broken\n"
                                                "k=v\n");
    EXPECT_TRUE(file.hasSection("keywords"));
    // Keys keep their first spelling and their order in the file. The second "mov" is a duplicate,
    // and the line without a name yields no key.
    EXPECT_EQ(file.keys("Keywords"), (std::vector<std::string>{"MOV", "NOP", "quoted"}));
    EXPECT_EQ(file.value("KEYWORDS", "mov"), "Mnemonic");
    // A line without "=" is a key with an empty value, not a missing one.
    EXPECT_EQ(file.value("Keywords", "NOP"), "");
    EXPECT_EQ(file.value("Keywords", "quoted"), "a, b; c");
    EXPECT_EQ(file.value("Colors", "mnemonic"), "0,0,255");
    // A section that appears twice is not merged: the first one answers, so LATER under the second
    // heading is not found.
    EXPECT_FALSE(file.value("Keywords", "LATER").has_value());
    EXPECT_FALSE(file.value("Keywords", "top").has_value());
    // A heading without its closing bracket still starts a section.
    EXPECT_EQ(file.value("Broken", "k"), "v");
    EXPECT_EQ(file.entries("colors"), (std::vector<std::pair<std::string, std::string>>{{"Mnemonic", "0,0,255"}}));
    EXPECT_TRUE(file.keys("Missing").empty());
    EXPECT_FALSE(ProfileFile::parse("").hasSection(""));
}
