/*
 * Derives the folder set from three roots, creates the user's part of it and decides whether a
 * path lies in a folder. The creation tests install a scripted prompter, so a warning shows up as
 * an entry in asked() and success as an empty list.
 */
#include "plover51/shell/app_folders.h"

#include "platform/prompter.h"

#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

using namespace plover51;
using suite_test::ScratchDir;

TEST(AppFolders, TheUsersFoldersAreMadeAndTheInstallationIsOnlyRead)
{
    ScratchDir scratch;
    platform::ScriptedPrompter prompter;
    // Declared after the prompter it refers to, so it is destroyed first.
    platform::ScopedPrompter scoped(prompter);
    // Made empty, so that the later is_empty check proves Include and Documents were named but not
    // created.
    std::filesystem::create_directories(scratch / "install");
    const AppFolders folders =
        DefaultAppFolders(scratch / "install", scratch / "data/Norvane/Plover51", scratch / "home/Documents/Plover51");
    EXPECT_EQ(folders.include, scratch / "install/Include");
    EXPECT_EQ(folders.help, scratch / "install/Documents");
    EXPECT_EQ(folders.work, scratch / "home/Documents/Plover51");
    EXPECT_EQ(folders.binary, scratch / "data/Norvane/Plover51");
    ASSERT_TRUE(CreateAppFolders(folders));
    EXPECT_TRUE(std::filesystem::is_directory(folders.work));
    EXPECT_TRUE(std::filesystem::is_directory(folders.binary));
    EXPECT_TRUE(std::filesystem::is_empty(scratch / "install"));
    EXPECT_TRUE(prompter.asked().empty());
    // Made once, they are kept.
    EXPECT_TRUE(CreateAppFolders(folders));
}

TEST(AppFolders, AFileInTheWayEndsTheCreationWithAWarning)
{
    ScratchDir scratch;
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped(prompter);
    scratch.write("home/Plover51", "a file");
    // The work path is already a file. Creation fails, and the data folder must not appear either.
    EXPECT_FALSE(CreateAppFolders(DefaultAppFolders(scratch / "install", scratch / "data", scratch / "home/Plover51")));
    EXPECT_FALSE(std::filesystem::exists(scratch / "data"));
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].caption, "PLOVER Warning");
}

TEST(AppFolders, WhatLiesInAFolder)
{
    // The folder itself counts as inside, and a trailing slash makes no difference. Comparing text
    // prefixes would not do: /opt/suites begins with /opt/suite, and /opt/suite/../x leads to
    // /opt/x. An empty string on either side gives false.
    const struct {
        const char *path, *folder;
        bool inside;
    } cases[] = {
        {"/opt/suite/Bin", "/opt/suite", true},
        {"/opt/suite", "/opt/suite", true},
        {"/opt/suite/", "/opt/suite", true},
        {"/opt/suite/Bin", "/opt/suite/", true},
        {"/opt/suite/../x", "/opt/suite", false},
        {"/opt/suites", "/opt/suite", false},
        {"/opt", "/opt/suite", false},
        {"", "/opt/suite", false},
        {"/opt/suite", "", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsInFolder(c.path, c.folder), c.inside) << c.path << " in " << c.folder;
}
