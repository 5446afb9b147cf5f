#include "plover51/shell/app_folders.h"

#include "platform/prompter.h"

#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace plover51;
using suite_test::ScratchDir;

TEST(AppFolders, UnderAWritableInstallation)
{
    suite_test::ScratchDir scratch;
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped(prompter);
    const AppFolders folders = DefaultAppFolders(scratch.path(), true, scratch / "data");
    EXPECT_TRUE(folders.installWritable);
    EXPECT_EQ(folders.include, scratch / "Include");
    EXPECT_EQ(folders.work, scratch / "Work");
    EXPECT_EQ(folders.binary, scratch / "Bin");
    EXPECT_EQ(folders.help, scratch / "Documents");
    ASSERT_TRUE(CreateAppFolders(folders));
    for (const char *name : {"Include", "Work", "Bin", "Documents"})
        EXPECT_TRUE(std::filesystem::is_directory(scratch / name)) << name;
    EXPECT_FALSE(std::filesystem::exists(scratch / "data"));
    EXPECT_TRUE(prompter.asked().empty());
}

TEST(AppFolders, AFileInTheWayEndsTheCreationWithAWarning)
{
    suite_test::ScratchDir scratch;
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped(prompter);
    suite_test::ScratchDir::writeFile(scratch / "Work", "a file");
    EXPECT_FALSE(CreateAppFolders(DefaultAppFolders(scratch.path(), true, scratch / "data")));
    EXPECT_TRUE(std::filesystem::is_directory(scratch / "Include"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "Bin"));
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].caption, "PLOVER Warning");
}

TEST(AppFolders, AReadOnlyInstallationWritesUnderTheDataFolder)
{
    suite_test::ScratchDir scratch;
    const AppFolders folders = DefaultAppFolders(scratch / "install", false, scratch / "data/Norvane/Plover51");
    EXPECT_EQ(folders.include, scratch / "install/Include");
    EXPECT_EQ(folders.help, scratch / "install/Documents");
    EXPECT_EQ(folders.work, scratch / "data/Norvane/Plover51/Work");
    EXPECT_EQ(folders.binary, scratch / "data/Norvane/Plover51/Bin");
    ASSERT_TRUE(CreateAppFolders(folders));
    EXPECT_TRUE(std::filesystem::is_directory(folders.work));
    EXPECT_TRUE(std::filesystem::is_directory(folders.binary));
    EXPECT_FALSE(std::filesystem::exists(scratch / "install"));
}
