/*
 * Tests three independent helpers that need no window: the texts for the status panes and the
 * title, the history of searched texts, and the sorting of files into kinds by their extension.
 */
#include "plover51/shell/file_kind.h"
#include "plover51/shell/find_history.h"
#include "plover51/shell/frame_texts.h"

#include <gtest/gtest.h>

using namespace plover51;

TEST(FrameTexts, CaretPane)
{
    EXPECT_EQ(CaretPaneText(1, 0), "Line 1 Col 1");
    // The column comes in counted from 0 and is shown from 1, so 41 reads 42, while the line is
    // shown as given. From 10000 on "Line" shrinks to "Ln".
    EXPECT_EQ(CaretPaneText(9999, 41), "Line 9999 Col 42");
    EXPECT_EQ(CaretPaneText(10000, 41), "Ln 10000 Col 42");
}

TEST(FrameTexts, ToolChainPaneAndTitle)
{
    // The flag adds "-Debug" only to V4; V3 stays as it is.
    EXPECT_EQ(ToolChainPaneText(1, true), "V3");
    EXPECT_EQ(ToolChainPaneText(0, true), "V4-Debug");
    EXPECT_EQ(ToolChainPaneText(0, false), "V4");
    EXPECT_EQ(FrameTitleText(""), "Plover51");
    EXPECT_EQ(FrameTitleText("/work/blink/Blink.zpr"), "Plover51 - Blink");
}

TEST(FindHistory, TheEleventhTextPushesOutTheOldestAndAKnownOneMovesUp)
{
    FindHistory history;
    for (int i = 1; i <= 10; ++i)
        EXPECT_FALSE(history.add("t" + std::to_string(i)));
    // add() tells whether an old text had to go: the first ten fit, and the eleventh drops t1. The
    // newest text comes first.
    EXPECT_TRUE(history.add("t11"));
    ASSERT_EQ(history.texts().size(), 10u);
    EXPECT_EQ(history.texts().front(), "t11");
    EXPECT_EQ(history.texts().back(), "t2");
    EXPECT_EQ(history.find("t1"), -1);

    // The order is now t11, t10, t9, so t9 is at 2. Moving it up shifts the other two down by one
    // and keeps the count.
    EXPECT_EQ(history.find("t9"), 2);
    history.moveToTop(2);
    EXPECT_EQ(history.texts().size(), 10u);
    EXPECT_EQ((std::vector<std::string>(history.texts().begin(), history.texts().begin() + 3)),
              (std::vector<std::string>{"t9", "t11", "t10"}));
}

TEST(FileKind, ByExtension)
{
    // Case doesn't matter, and 0 stands for no known kind. In "/p.c/noext" the dot belongs to the
    // folder, so the file has no extension.
    const struct {
        const char *path;
        int kind;
    } cases[] = {
        {"/p/MAIN.ASM", 1}, {"x.src", 1}, {"x.Inc", 1}, {"a.H", 2},   {"a.c", 2},        {"a.obj", 3},
        {"a.LIB", 3},       {"a.txt", 4}, {"a.doc", 4}, {"a.lst", 0}, {"/p.c/noext", 0}, {"", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetFileKind(c.path), c.kind) << c.path;

    EXPECT_EQ(GetDefaultExtension(1), ".asm");
    EXPECT_EQ(GetDefaultExtension(2), ".c");
    EXPECT_EQ(GetDefaultExtension(3), ".obj");
    EXPECT_EQ(GetDefaultExtension(4), ".txt");
    // Kinds outside 1 to 4 get a bare dot.
    EXPECT_EQ(GetDefaultExtension(0), ".");
    EXPECT_EQ(GetDefaultExtension(5), ".");

    // The extension may come with or without its dot and in either case. Kind 0 accepts anything,
    // while the unknown kind 7 refuses even "asm".
    EXPECT_TRUE(IsExtensionOfKind(".inc", 1));
    EXPECT_TRUE(IsExtensionOfKind("INC", 1));
    EXPECT_FALSE(IsExtensionOfKind("c", 1));
    EXPECT_TRUE(IsExtensionOfKind("anything", 0));
    EXPECT_FALSE(IsExtensionOfKind("asm", 7));
}
