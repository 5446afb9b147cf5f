/*
 * Tests the path helpers that let names written for Windows work on a file system that tells upper
 * from lower case.
 */
#include "platform/paths.h"

#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace platform;
namespace fs = std::filesystem;

TEST(Paths, BackslashesBecomeSlashes)
{
    EXPECT_EQ(toSlashes("inc\\sub\\a.inc"), "inc/sub/a.inc");
    EXPECT_EQ(toSlashes("a/b"), "a/b");
}

TEST(Paths, MissingFileIsFoundWithoutRegardToCase)
{
    const suite_test::ScratchDir scratch;
    const fs::path &dir = scratch.path();
    scratch.write("Reg51.INC", "x");
    // The answer carries the spelling found on disk. Where no entry matches, or the folder does
    // not exist, the path comes back as it was given.
    EXPECT_EQ(resolveIgnoringCase((dir / "reg51.inc").string()), (dir / "Reg51.INC").string());
    EXPECT_EQ(resolveIgnoringCase((dir / "Reg51.INC").string()), (dir / "Reg51.INC").string());
    EXPECT_EQ(resolveIgnoringCase((dir / "other.inc").string()), (dir / "other.inc").string());
    EXPECT_EQ(resolveIgnoringCase("/nonexistent-folder/a"), "/nonexistent-folder/a");
}
