/*
 * Tests a bounded stack of working folders, where push records the process's current folder and
 * pop changes back to it. Since that folder belongs to the whole process, each test first enters
 * its own scratch folder. A refusal shows both as a false result and as a message box, which the
 * scripted prompter collects.
 */
#include "plover51/shell/directory_stack.h"

#include "platform/prompter.h"

#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace plover51;

TEST(DirectoryStack, PopReturnsToThePushedFolders)
{
    suite_test::ScratchDir scratch;
    scratch.enter();
    std::filesystem::create_directories("a/b");
    DirectoryStack stack;
    EXPECT_TRUE(stack.push());
    std::filesystem::current_path("a");
    // Only the scratch folder and "a" are pushed. From a/b the first pop therefore leads to "a"
    // and the second to the scratch folder.
    EXPECT_TRUE(stack.push());
    std::filesystem::current_path("b");
    EXPECT_TRUE(stack.pop());
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(scratch / "a"));
    EXPECT_TRUE(stack.pop());
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(scratch.path()));
}

TEST(DirectoryStack, TheEleventhPushAndAPopWhenEmptyAreRefused)
{
    suite_test::ScratchDir scratch;
    scratch.enter();
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped(prompter);
    DirectoryStack stack;
    EXPECT_FALSE(stack.pop());
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(stack.push());
    // Ten entries are the limit. The refused push leaves the size at 10, so exactly ten pops empty
    // the stack again.
    EXPECT_FALSE(stack.push());
    EXPECT_EQ(stack.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(stack.pop());
    EXPECT_EQ(stack.size(), 0u);
    EXPECT_EQ(prompter.messageTexts(),
              (std::vector<std::string>{"Unable to pop the directory stack", "Unable to push the directory stack"}));
    EXPECT_EQ(prompter.asked()[0].caption, "PLOVER Error");
}

TEST(DirectoryStack, AFolderThatIsGoneLeavesAnEmptySlot)
{
    suite_test::ScratchDir scratch;
    scratch.enter();
    std::filesystem::create_directories("gone");
    std::filesystem::current_path("gone");
    // Linux lets a process's current folder be removed; asking for its path then fails with
    // ENOENT.
    std::filesystem::remove(scratch / "gone");
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped(prompter);
    DirectoryStack stack;
    EXPECT_FALSE(stack.push());
    // The failed push still takes a slot, so the later pop has an entry to remove.
    EXPECT_EQ(stack.size(), 1u);
    std::filesystem::current_path(scratch.path());
    EXPECT_TRUE(stack.pop());  // the empty slot changes nothing
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(scratch.path()));
    EXPECT_EQ(prompter.messageTexts(), std::vector<std::string>{std::strerror(ENOENT)});
}
