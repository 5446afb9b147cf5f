/*
 * Covers the way from a file to its editor settings: the path or template picks a section, the
 * section supplies defaults, and stored texts then replace single values. Values are addressed by
 * their position in EditorValues, both when written as text and when set, so the order of that
 * list is part of what is tested. A text that does not parse leaves the earlier value in place.
 */
#include "plover51/editor/editor_settings.h"

#include <gtest/gtest.h>

using namespace plover51;

TEST(EditorSettings, SectionFollowsTheFileKind)
{
    // The extension is compared without regard to case, as MAIN.SRC and main.H show. Other
    // extensions, and a name with none, fall back to Default.
    const std::pair<const char *, EditorSection> cases[] = {
        {"/w/main.asm", EditorSection::Assembly}, {"/w/MAIN.SRC", EditorSection::Assembly},
        {"/w/regs.inc", EditorSection::Assembly}, {"/w/main.c", EditorSection::C},
        {"/w/main.H", EditorSection::C},          {"/w/notes.txt", EditorSection::Default},
        {"/w/main.lst", EditorSection::Default},  {"/w/Makefile", EditorSection::Default},
    };
    for (const auto &[path, section] : cases)
        EXPECT_EQ(EditorSectionForPath(path), section) << path;
    EXPECT_EQ(EditorSectionForTemplate(112), EditorSection::Assembly);
    EXPECT_EQ(EditorSectionForTemplate(113), EditorSection::C);
    EXPECT_EQ(EditorSectionForTemplate(116), EditorSection::Default);
    EXPECT_STREQ(EditorSectionName(EditorSection::Assembly), "Editor\\Assembly Files");
    EXPECT_STREQ(EditorSectionName(EditorSection::C), "Editor\\C Files");
    EXPECT_STREQ(EditorSectionName(EditorSection::Default), "Editor\\Default Files");
}

TEST(EditorSettings, DefaultsOfTheThreeSections)
{
    // Name, then the texts for Default, C and Assembly files.
    const std::array<std::array<const char *, 4>, 22> table = {{
        {"Keywords", "default.kwd", "c.kwd", "assembly.kwd"},
        {"Chroma", "0", "1", "1"},
        {"Extra word chars", "", "#", "#"},
        {"Comment", "0,0,0", "0,128,0", "0,128,0"},
        {"Keyword", "0,0,0", "0,0,255", "0,0,255"},
        {"Quote", "255,0,0", "255,0,0", "255,0,0"},
        {"SQuote", "255,0,0", "255,0,0", "255,0,0"},
        {"Default Text", "0,0,0", "0,0,0", "0,0,0"},
        {"Background", "255,255,255", "255,255,255", "255,255,255"},
        {"Comment Start 1", "", "//", ";"},
        {"Comment End 1", "", "", ""},
        {"Comment Start 2", "", "/*", ""},
        {"Comment End 2", "", "*/", ""},
        {"Case", "0", "1", "0"},
        {"Tab size", "4", "4", "4"},
        {"Show tabs", "0", "0", "0"},
        {"Keep tabs", "0", "0", "0"},
        {"Auto indent", "0", "0", "0"},
        {"Font name", "Courier New", "Courier New", "Courier New"},
        {"Font size", "9", "9", "9"},
        {"Font weight", "400", "400", "400"},
        {"Font Italic", "0", "0", "0"},
    }};
    const EditorSettings sections[] = {DefaultEditorSettings(EditorSection::Default),
                                       DefaultEditorSettings(EditorSection::C),
                                       DefaultEditorSettings(EditorSection::Assembly)};
    // Row i must describe EditorValues[i]; a value inserted in the middle shifts the rows after
    // it. Column 0 holds the name, hence s + 1 for the section's text.
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_STREQ(EditorValues[i].name, table[i][0]);
        for (std::size_t s = 0; s < 3; ++s)
            EXPECT_EQ(EditorValueText(sections[s], i), table[i][s + 1]) << table[i][0] << " in section " << s;
    }
}

TEST(EditorSettings, ValuesReadFromTheirTexts)
{
    EditorSettings settings = DefaultEditorSettings(EditorSection::C);
    // The indices are the row numbers of the defaults table above, counted from 0. Starting from
    // the C section matters: its keyword colour 0,0,255 and font size 9 are what the two refused
    // texts must leave behind.
    SetEditorValue(settings, 3, "10, 20,30");  // Comment
    SetEditorValue(settings, 4, "1,2");        // Keyword: not a colour, kept
    SetEditorValue(settings, 14, "8");         // Tab size
    SetEditorValue(settings, 19, "big");       // Font size: not a number, kept
    SetEditorValue(settings, 18, "Mono");      // Font name
    EXPECT_EQ(settings.comment, (Rgb{10, 20, 30}));
    EXPECT_EQ(settings.keyword, (Rgb{0, 0, 255}));
    EXPECT_EQ(settings.tabSize, 8);
    EXPECT_EQ(settings.fontSize, 9);
    EXPECT_EQ(settings.fontName, "Mono");

    // ParseRgb wants exactly three numbers from 0 to 255. Unlike ReadColourText, which would turn
    // 256 into 0 and -1 into 255, it gives no value at all, and that lets SetEditorValue keep the
    // old colour.
    for (const char *bad : {"", "1,2,3,4", "256,0,0", "-1,0,0", "a,b,c", "1,,3"})
        EXPECT_FALSE(ParseRgb(bad).has_value()) << bad;
    EXPECT_EQ(ParseRgb("0,128,255"), (Rgb{0, 128, 255}));
}
