/*
 * Checks the two parsers that turn a line of pane text into a file and a line number. Build lines
 * start with a quoted name, and find lines carry a name relative to a folder that the caller
 * supplies. Both return an empty optional when the line names no place.
 */
#include "plover51/output/pane_lines.h"

#include <gtest/gtest.h>

using namespace plover51;

TEST(BuildPaneLine, AQuotedFileAndALineNumberAboveZeroNameAPlace)
{
    // Blanks, a colon after the number and the line end are not part of the text, so `"x.c" 3:
    // bad` yields "bad".
    const struct {
        const char *line;
        bool names;
        const char *file;
        int number;
        const char *text;
    } cases[] = {
        {"\"main.asm\" 12 undefined symbol", true, "main.asm", 12, "undefined symbol"},
        {"\"/w/a b.asm\"\t 7\t\tsyntax error\r\n", true, "/w/a b.asm", 7, "syntax error"},
        {"\"x.c\" 3", true, "x.c", 3, ""},
        {"\"x.c\" 3: bad", true, "x.c", 3, "bad"},
        // A number past any line of any file names nothing.
        {"\"x.c\" 99999999999 big", false, "", 0, ""},
        {"Successful build.\n", false, "", 0, ""},
        {"\"x.c\" 0 zero", false, "", 0, ""},
        {"\"x.c\" abc", false, "", 0, ""},
        {"\"x.c\"", false, "", 0, ""},
        {"\"missing quote 12 text", false, "", 0, ""},
        {"x.c\" 12 not at the start", false, "", 0, ""},
        {"", false, "", 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const auto entry = ParseBuildPaneLine(c.line);
        ASSERT_EQ(entry.has_value(), c.names);
        // Refused rows hold placeholders in the remaining columns, and an empty optional must not
        // be read.
        if (!entry)
            continue;
        EXPECT_EQ(entry->file, c.file);
        EXPECT_EQ(entry->line, c.number);
        EXPECT_EQ(entry->text, c.text);
    }
}

TEST(BuildPaneLine, AMessageLongerThanAnyBufferIsKeptWhole)
{
    const std::string file(600, 'f');
    const std::string text(3000, 't');
    const auto entry = ParseBuildPaneLine("\"" + file + "\" 5 " + text);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->file, file);
    EXPECT_EQ(entry->text, text);
}

TEST(FindPaneLine, AResultNamesTheFileUnderTheFolderAndItsLine)
{
    const struct {
        const char *line;
        const char *folder;
        bool names;
        const char *file;
        int number;
    } cases[] = {
        {"MAIN.C (12): x = 1;", "/src", true, "/src/MAIN.C", 12},
        {"sub/io.asm (3): mov a,#1 ; (note): here", "/src/", true, "/src/sub/io.asm", 3},
        {"copy (2).c (40): y", "/w", true, "/w/copy (2).c", 40},
        {"../other/a.c (1): z", "/w/p", true, "/w/p/../other/a.c", 1},
        {"Seaching for [x] among [*.c] files in [/src]", "/src", false, "", 0},
        {"Found : 2 occurrences of 'x' among [*.c] files in [/src]", "/src", false, "", 0},
        {"a.c (12) no colon", "/src", false, "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const auto entry = ParseFindPaneLine(c.line, c.folder);
        ASSERT_EQ(entry.has_value(), c.names);
        if (!entry)
            continue;
        EXPECT_EQ(entry->file, c.file);
        EXPECT_EQ(entry->line, c.number);
    }
}
