/*
 * Runs CutLongLines with a bound of 4 over the different line ends and checks both the shortened
 * text and the length of the longest line as it was before the cut.
 */
#include "plover51/editor/long_lines.h"

#include <gtest/gtest.h>

using namespace plover51;

TEST(CutLongLines, CutsOnlyLinesPastTheBoundAndKeepsEveryLineEnd)
{
    struct Case {
        const char *name;
        std::string text;
        // Empty when no line passes the bound; longest is then not compared.
        std::optional<std::string> shown;
        std::size_t longest;
    };
    const Case cases[] = {
        {"no long line", "abcd\nabcd\r\n", std::nullopt, 0},
        {"a line just as long as the bound", "abcd", std::nullopt, 0},
        {"empty", "", std::nullopt, 0},
        {"LF", "ab\nabcdefg\nab\n", "ab\nabcd\nab\n", 7},
        {"CR LF", "abcdefg\r\nabcdefghij\r\n", "abcd\r\nabcd\r\n", 10},
        {"lone CR, and LF CR as two ends", "abcdefg\rab\n\rabcdef", "abcd\rab\n\rabcd", 7},
        {"the last line without an end", "ab\nabcdefghijkl", "ab\nabcd", 12},
    };
    for (const Case &c : cases) {
        const std::optional<CutLines> cut = CutLongLines(c.text, 4);
        // Has to stop the test on a mismatch, because c.shown is dereferenced below after testing
        // only cut.
        ASSERT_EQ(cut.has_value(), c.shown.has_value()) << c.name;
        if (cut) {
            EXPECT_EQ(cut->text, *c.shown) << c.name;
            EXPECT_EQ(cut->longest, c.longest) << c.name;
        }
    }
}
