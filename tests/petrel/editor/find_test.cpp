/*
 * Checks the search of CEditorDoc against a fixed four-line text. Find takes a starting place,
 * goes through the lines in the given direction, wraps around the text and returns to the start
 * line for the part it skipped. The result is the place where the match begins, or nothing, and
 * the last argument decides whether a failed search is also told to the user.
 */
#include "petrel/editor/editor_test_support.h"

using namespace petrel;
using petrel::test::EditorTest;

namespace {

class FindTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        doc_.ReadText("MOV A,R1\r\n"
                      "loop: mov r1,#0\r\n"
                      "  SJMP LOOP\r\n"
                      "R1 R1 END");
    }
    // The base class is built first, so settings_ exists when this member takes it.
    CEditorDoc doc_{settings_};
};

TEST_F(FindTest, SearchesEveryLineAndWrapsInBothDirections)
{
    struct Case {
        TextPosition from;
        const char *text;
        bool matchCase;
        bool wholeWords;
        bool forward;
        std::optional<TextPosition> found;
    };
    // Going backward, a match must begin before the place but may run past it: from column 9 LOOP
    // is found at 7, while from 7 it is not and the search moves up. A comma or colon does not
    // bound a whole word, so "A,R1" and "r1,#0" are passed over for R1, and "loop:" does not count
    // as loop. An empty search text finds nothing.
    const Case cases[] = {
        // Forward: from the place on, then down, wrapping to the top.
        {{0, 0}, "mov", false, false, true, TextPosition{0, 0}},
        {{1, 0}, "mov", false, false, true, TextPosition{6, 1}},
        {{7, 1}, "mov", false, false, true, TextPosition{0, 0}},
        // The start line before the place comes last.
        {{1, 0}, "MOV", true, false, true, TextPosition{0, 0}},
        {{4, 3}, "R1 R1", true, false, true, TextPosition{0, 3}},
        // Backward: the start line before the place, from its end, then up.
        {{9, 2}, "loop", false, false, false, TextPosition{7, 2}},
        {{7, 2}, "loop", false, false, false, TextPosition{0, 1}},
        {{5, 1}, "mov", false, false, false, TextPosition{0, 0}},
        {{0, 0}, "r1", false, false, false, TextPosition{3, 3}},
        {{0, 1}, "END", false, false, false, TextPosition{6, 3}},
        // The start line from the place on comes last.
        {{2, 2}, "SJMP", false, false, false, TextPosition{2, 2}},
        {{1, 3}, "R1 END", true, false, false, TextPosition{3, 3}},
        // Whole words stand between blanks, tabs and line ends.
        {{0, 0}, "R1", false, true, true, TextPosition{0, 3}},
        {{0, 0}, "END", true, true, true, TextPosition{6, 3}},
        {{0, 0}, "LOOP", true, true, true, TextPosition{7, 2}},
        {{0, 0}, "loop", true, true, true, std::nullopt},
        {{0, 0}, "XYZ", false, false, true, std::nullopt},
        {{0, 0}, "XYZ", false, false, false, std::nullopt},
        {{0, 0}, "", false, false, true, std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(doc_.Find(c.from, c.text, c.matchCase, c.wholeWords, c.forward, false), c.found)
            << c.text << " from " << c.from.column << "," << c.from.line << (c.forward ? " down" : " up");
    }
    // The searches above that fail pass false as the last argument, so they must stay silent.
    EXPECT_TRUE(prompter_.asked().empty());
}

TEST_F(FindTest, NothingFoundIsSaidWhenAsked)
{
    EXPECT_FALSE(doc_.Find({0, 0}, "djnz", false, false, true, true));
    EXPECT_EQ(prompter_.messageTexts(), (std::vector<std::string>{"Unable to find: djnz"}));
}

// The only line is both first and last to be searched. Forward from 6, the match at 5 already lies
// behind, so the part before the place is searched from its start and gives 0. Backward from 0
// nothing precedes the place, so the last match, at 5, is taken.
TEST_F(FindTest, AOneLineTextWrapsOntoItself)
{
    CEditorDoc doc(settings_);
    doc.ReadText("abc xabc");
    EXPECT_EQ(doc.Find({6, 0}, "abc", false, false, true, false), (TextPosition{0, 0}));
    EXPECT_EQ(doc.Find({0, 0}, "abc", false, false, false, false), (TextPosition{5, 0}));
}

}  // namespace
