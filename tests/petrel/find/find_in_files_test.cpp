/*
 * Searches small folder trees for a text and compares the lines put into the output list. Start()
 * sets a search up, and Step() then has to be called until IsRunning() turns false; the fixture's
 * search() does both and returns the whole output. A finished search ends its list with a line
 * giving the count. If there is no file to read, the search is over at once and the list keeps
 * what it held.
 */
#include "petrel/find/find_in_files_state.h"
#include "petrel/shell/output_list.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace petrel;
using suite_test::ScratchDir;

namespace {

class FindInFilesTest : public ::testing::Test {
protected:
    void file(const std::string &name, const std::string &text)
    {
        // The name may contain folders, as in "sub1/deeper/d.a51", which have to exist before the
        // file is written.
        std::filesystem::create_directories(std::filesystem::path(folder / name).parent_path());
        ScratchDir::writeFile(folder / name, text);
    }
    // The whole search; the lines it listed.
    std::vector<std::string> search(const std::string &text, const std::string &filter, bool matchCase = false,
                                    bool wholeWords = false, bool subdirectories = false)
    {
        find.Start(text, folder.path().string(), filter, output, matchCase, wholeWords, subdirectories);
        // The limit makes a search that does not end fail the check below instead of hanging the
        // test.
        for (int i = 0; i < 1000 && find.IsRunning(); ++i)
            find.Step();
        EXPECT_FALSE(find.IsRunning());
        std::vector<std::string> lines;
        for (int i = 0; i < output.GetCount(); ++i)
            lines.push_back(output.GetLine(i));
        return lines;
    }
    std::string hit(const std::string &name, int line, const std::string &text)
    {
        return folder / name + " (" + std::to_string(line) + "): " + text;
    }

    ScratchDir folder;
    COutputList output;
    CFindInFilesState find;
};

}  // namespace

TEST_F(FindInFilesTest, CaseAndWholeWords)
{
    file("a.a51", "\tMOV A,#1\r\n\tMov R0,A\r\n\tmov R1,#2\r\n\tmovx @DPTR,A\r\n");
    EXPECT_EQ(search("mov", "*.a51"),
              (std::vector<std::string>{hit("a.a51", 1, "\tMOV A,#1"), hit("a.a51", 2, "\tMov R0,A"),
                                        hit("a.a51", 3, "\tmov R1,#2"), hit("a.a51", 4, "\tmovx @DPTR,A"),
                                        "4 occurrences have been found."}));
    EXPECT_EQ(search("mov", "*.a51", true),
              (std::vector<std::string>{hit("a.a51", 3, "\tmov R1,#2"), hit("a.a51", 4, "\tmovx @DPTR,A"),
                                        "2 occurrences have been found."}));
    // Three hits and the line with the count.
    EXPECT_EQ(search("mov", "*.a51", false, true).size(), 4u);  // movx is another word

    // Every kind of line end.
    file("a.a51", "\tMOV A,R10\r\tMOV A,R1\r\n\tMOV R10,R1\n\tADD A,R1 ; R1 twice");
    EXPECT_EQ(search("R1", "*.a51", true, true),
              (std::vector<std::string>{hit("a.a51", 2, "\tMOV A,R1"), hit("a.a51", 3, "\tMOV R10,R1"),
                                        hit("a.a51", 4, "\tADD A,R1 ; R1 twice"), "3 occurrences have been found."}));
}

TEST_F(FindInFilesTest, TheStartFolderFirstThenSubdirectoriesAsMet)
{
    file("b.a51", "x\n");
    file("a.a51", "x\n");
    file("sub1/deeper/d.a51", "x\n");
    file("sub1/c.a51", "x\n");
    file("sub2/e.a51", "x\n");
    file("sub2/e.inc", "x\n");
    file("z.a51", "x\n");
    // The walk goes level by level: the files of sub1 and sub2 come before those of sub1/deeper.
    // Within the start folder the names are in order, although b.a51 was written first.
    EXPECT_EQ(search("x", "*.a51", false, false, true),
              (std::vector<std::string>{hit("a.a51", 1, "x"), hit("b.a51", 1, "x"), hit("z.a51", 1, "x"),
                                        hit("sub1/c.a51", 1, "x"), hit("sub2/e.a51", 1, "x"),
                                        hit("sub1/deeper/d.a51", 1, "x"), "6 occurrences have been found."}));
    // Without subdirectories only the folder's own files.
    EXPECT_EQ(search("x", "*.a51").size(), 4u);
    // A bare name takes longer names of every extension in the walk.
    file("TEST1.A51", "x\n");
    EXPECT_EQ(search("x", "TEST", false, false, true),
              (std::vector<std::string>{hit("TEST1.A51", 1, "x"), "1 occurrence has been found."}));
    // The list would also look like this if the filter took no file here, since the lines of the
    // search before would then stay.
    EXPECT_EQ(search("x", "TEST"),
              (std::vector<std::string>{hit("TEST1.A51", 1, "x"), "1 occurrence has been found."}));
}

TEST_F(FindInFilesTest, NothingToSearchLeavesTheOutputAlone)
{
    output.AddLine("earlier");
    find.Start("x", folder / "missing", "*.*", output, false, false, true);
    EXPECT_FALSE(find.IsRunning());
    find.Start("x", folder.path().string(), "*.none", output, false, false, false);
    EXPECT_FALSE(find.IsRunning());
    // Neither start has cleared the list or added a count; the line put in first is still the only
    // one.
    EXPECT_EQ(output.GetCount(), 1);
    // Files without a hit: the count alone.
    file("a.a51", "nothing here\n");
    EXPECT_EQ(search("x", "*.a51"), (std::vector<std::string>{"0 occurrences have been found."}));
}

TEST_F(FindInFilesTest, WhatCannotBeReadIsSkipped)
{
    file("a.a51", "x\n");
    file("c.a51", "x\n");
    ASSERT_EQ(mkfifo((folder / "b.a51").c_str(), 0600), 0);  // opening it would wait forever
    // The link leads back to the folder it is in, so a walk that followed it would meet the same
    // files again and again.
    std::filesystem::create_directory_symlink(folder.path().string(), folder / "loop");
    // The name fits the filter, but there is nothing behind the link to open.
    std::filesystem::create_symlink(folder / "gone", folder / "dangling.a51");
    // The unreadable entries leave no trace: no line of their own and no stop before c.a51.
    EXPECT_EQ(search("x", "*.a51", false, false, true),
              (std::vector<std::string>{hit("a.a51", 1, "x"), hit("c.a51", 1, "x"), "2 occurrences have been found."}));
}

TEST_F(FindInFilesTest, FiveHundredLinesASlice)
{
    std::string text;
    for (int i = 0; i < 1200; ++i)
        text += "x\n";
    file("big.a51", text);
    find.Start("x", folder.path().string(), "*.a51", output, false, false, false);
    ASSERT_TRUE(find.IsRunning());
    EXPECT_EQ(output.GetCount(), 0);
    // The 1200 hits come in slices of 500, 500 and 200. The third step reads the last line but
    // leaves the search running; a fourth adds the count, at index 1200, and ends it.
    find.Step();
    EXPECT_EQ(output.GetCount(), 500);
    find.Step();
    find.Step();
    EXPECT_EQ(output.GetCount(), 1200);
    EXPECT_TRUE(find.IsRunning());
    find.Step();
    EXPECT_FALSE(find.IsRunning());
    EXPECT_EQ(output.GetLine(1200), "1200 occurrences have been found.");
}
