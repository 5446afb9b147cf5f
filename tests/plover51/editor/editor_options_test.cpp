/*
 * Folds the options of three file types into one record for the "All Files" view and writes that
 * record back. CommonOptions keeps a value the types share and gives MixedValue, or an empty font
 * name, where they differ. MergeAllFiles reads the same marks as "leave this alone", so the two
 * are a pair and must agree on them. The remaining tests cover the range of tab sizes and the
 * lenient reading of colour texts.
 */
#include "plover51/editor/editor_options.h"

#include <gtest/gtest.h>

using namespace plover51;

namespace {

EditorOptionsSet threeTypes()
{
    // After the font name come size, weight, italic, tab size, show tabs, keep tabs and auto
    // indent. Size, italic and show tabs agree in all three types; the others differ in one of
    // them.
    EditorOptionsSet types;
    types[0] = {"Courier New", 10, 400, 0, 4, 1, 0, 1};
    types[1] = {"Arial", 10, 700, 0, 8, 1, 1, 0};
    types[2] = {"Arial", 10, 400, 0, 4, 1, 0, 0};
    return types;
}

}  // namespace

TEST(EditorOptions, AllFilesShowsWhatTheTypesShareAndMixedElse)
{
    const EditorOptions common = CommonOptions(threeTypes());
    EXPECT_EQ(common.fontName, "");  // Courier New against Arial
    EXPECT_EQ(common.fontSize, 10);
    EXPECT_EQ(common.fontWeight, MixedValue);
    EXPECT_EQ(common.fontItalic, 0);
    EXPECT_EQ(common.tabSize, MixedValue);
    EXPECT_EQ(common.showTabs, 1);
    EXPECT_EQ(common.keepTabs, MixedValue);
    EXPECT_EQ(common.autoIndent, MixedValue);
}

TEST(EditorOptions, LeavingAllFilesKeepsEachTypesValueWhereMixed)
{
    EditorOptionsSet types = threeTypes();
    EditorOptions shown = CommonOptions(types);
    // The user sets auto indent and the font size, and leaves the rest.
    shown.autoIndent = 1;
    shown.fontSize = 12;
    // Weight, tab size and keep tabs are still MixedValue in shown, so each type must come out
    // with the value it had.
    MergeAllFiles(types, shown);
    const std::array<const char *, 3> names = {"Courier New", "Arial", "Arial"};
    const std::array<int, 3> tabs = {4, 8, 4};
    const std::array<int, 3> keep = {0, 1, 0};
    const std::array<int, 3> weights = {400, 700, 400};
    for (std::size_t i = 0; i < types.size(); ++i) {
        EXPECT_EQ(types[i].fontName, names[i]) << i;
        EXPECT_EQ(types[i].tabSize, tabs[i]) << i;
        EXPECT_EQ(types[i].keepTabs, keep[i]) << i;
        EXPECT_EQ(types[i].fontWeight, weights[i]) << i;
        EXPECT_EQ(types[i].autoIndent, 1) << i;
        EXPECT_EQ(types[i].fontSize, 12) << i;
    }
    // A font chosen on "All Files" goes to every type.
    shown.fontName = "DejaVu Sans Mono";
    shown.tabSize = 3;
    MergeAllFiles(types, shown);
    for (const EditorOptions &type : types) {
        EXPECT_EQ(type.fontName, "DejaVu Sans Mono");
        EXPECT_EQ(type.tabSize, 3);
    }
}

TEST(EditorOptions, TabSizesFromTwoToSixteen)
{
    for (const auto &[size, allowed] :
         {std::pair{1, false}, {2, true}, {8, true}, {16, true}, {17, false}, {0, false}, {-1, false}})
        EXPECT_EQ(IsTabSizeAllowed(size), allowed) << size;
}

TEST(EditorOptions, StoredColoursReadLowEightBits)
{
    // Components wrap to eight bits, so 300 gives 300 - 256 = 44 and -1 gives 255. Missing or
    // unreadable ones become 0, and a fourth is ignored.
    const std::pair<const char *, Rgb> cases[] = {
        {"300,20,10", {44, 20, 10}},
        {"0,128,255", {0, 128, 255}},
        {"256,512,257", {0, 0, 1}},
        {"12,34", {12, 34, 0}},
        {"", {0, 0, 0}},
        {"red", {0, 0, 0}},
        {" 7, 8 ,9", {7, 8, 9}},
        {"1,2,3,4", {1, 2, 3}},
        {"-1,0,0", {255, 0, 0}},
        {"99999999999999999999,1,2", {255, 1, 2}},  // longer than any fixed buffer
    };
    for (const auto &[text, colour] : cases)
        EXPECT_EQ(ReadColourText(text), colour) << text;
}
