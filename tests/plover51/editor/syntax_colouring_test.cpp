/*
 * Checks how the syntax rules give each byte of a line a style and carry an open block comment
 * into the next line. The colouring tests build rules from default settings and a parsed keyword
 * table, then compare the styles, written as letters, with a string as long as the line. The last
 * test covers the mapping between keyword colours and style numbers.
 */
#include "plover51/editor/syntax_colouring.h"

#include <gtest/gtest.h>

using namespace plover51;

namespace {

// One letter per byte: d default, c comment, q quote, s single quote, a
// digit for a keyword colour.
std::string letters(const SyntaxRules &rules, std::string_view line, LineState &state)
{
    std::vector<std::uint8_t> styles(line.size());
    // The new state replaces the caller's, so successive calls with one variable colour successive
    // lines.
    state = rules.colourLine(line, state, styles.data());
    std::string out;
    for (std::uint8_t s : styles) {
        switch (s) {
        case DefaultStyle: out += 'd'; break;
        case CommentStyle: out += 'c'; break;
        case QuoteStyle: out += 'q'; break;
        case SQuoteStyle: out += 's'; break;
        default: out += static_cast<char>('0' + KeywordColourOfStyle(s)); break;
        }
    }
    return out;
}

}  // namespace

TEST(SyntaxColouring, AssemblyLine)
{
    const EditorSettings settings = DefaultEditorSettings(EditorSection::Assembly);
    // P has no line under [Colors] and shares colour 0, while M and R get 1 and 2 in the order
    // listed.
    const KeywordTable keywords = KeywordTable::parse(
        "[Keywords]\nmov=M\nA=R\n#include=P\n[Colors]\nM=0,0,1\nR=0,0,2\n", "assembly", settings.keyword, false);
    const SyntaxRules rules(settings, keywords);
    struct Case {
        const char *line;
        const char *styles;
    };
    // Words match whole and in any case, so movx, a_b and amov stay plain. A semicolon inside
    // quotes starts no comment, and an escaped quote does not end the string.
    const Case cases[] = {
        {"LOOP: MOV A,#'x' ; to A", "dddddd111d2ddsssdcccccc"},
        {"  mov dptr,#\"a;b\"", "dd111dddddddqqqqq"},
        {"#include \"x.inc\"", "00000000dqqqqqqq"},
        {"movx a_b amov", "ddddddddddddd"},
        {"DB 'it\\'s' ;", "dddsssssssdc"},
    };
    for (const Case &c : cases) {
        LineState state = OutsideComment;
        EXPECT_EQ(letters(rules, c.line, state), c.styles) << c.line;
        EXPECT_EQ(state, OutsideComment);
    }
}

TEST(SyntaxColouring, BlockCommentsSpanLinesAndCaseRuleHolds)
{
    const EditorSettings settings = DefaultEditorSettings(EditorSection::C);
    const KeywordTable keywords = KeywordTable::parse("[Keywords]\nint=K\n", "c", settings.keyword, true);
    const SyntaxRules rules(settings, keywords);
    LineState state = OutsideComment;
    EXPECT_EQ(letters(rules, "int x; /* a", state), "000ddddcccc");
    EXPECT_EQ(state, InsideComment2);
    // The first six bytes, up to and including the closing mark, still belong to the comment. INT
    // stays plain because this table minds case.
    EXPECT_EQ(letters(rules, "int */ INT // z", state), "ccccccdddddcccc");
    EXPECT_EQ(state, OutsideComment);
}

TEST(SyntaxColouring, NoColouringWithChromaOffOrWithoutKeywords)
{
    EditorSettings settings = DefaultEditorSettings(EditorSection::Assembly);
    const KeywordTable keywords = KeywordTable::parse("[Keywords]\nmov=M\n", "a", settings.keyword, false);
    const KeywordTable none = KeywordTable::parse("", "a", settings.keyword, false);
    EXPECT_FALSE(SyntaxRules(settings, none).colouring());
    settings.chroma = 0;
    const SyntaxRules off(settings, keywords);
    EXPECT_FALSE(off.colouring());
    LineState state = OutsideComment;
    EXPECT_EQ(letters(off, "mov ; x", state), "ddddddd");
}

TEST(SyntaxColouring, KeywordStylesPassTheEditorsOwnStyles)
{
    // Styles 0 to 3 and 32 to 39 are left out. Colour 27 becomes 27 + 4 = 31, and from 28 on 12 is
    // added, so 243 becomes 255, the last value a byte holds.
    EXPECT_EQ(KeywordStyle(0), 4);
    EXPECT_EQ(KeywordStyle(27), 31);
    EXPECT_EQ(KeywordStyle(28), 40);
    EXPECT_EQ(KeywordStyle(KeywordTable::MaxColours - 1), 255);
    for (std::size_t i : {0u, 27u, 28u, 243u})
        EXPECT_EQ(KeywordColourOfStyle(KeywordStyle(i)), static_cast<int>(i));
    for (int style : {0, 1, 2, 3, 32, 39})
        EXPECT_EQ(KeywordColourOfStyle(style), -1);
}
