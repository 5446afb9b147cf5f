// The editor's readers stay linear in their input: keyword files, the
// search for lines too long to show, and the colouring of long lines, many
// lines and long comments.
#include "plover51/editor/keyword_table.h"
#include "plover51/editor/long_lines.h"
#include "plover51/editor/syntax_colouring.h"

#include "tests/support/scaling.h"

using namespace plover51;
using suite_test::ScalingCase;

// A namespace of its own: test files may be compiled together.
namespace editor_scaling {

// A keyword file of n keywords with a colour name each, and n colours.
std::function<void()> keywordFile(std::size_t n)
{
    std::string text = "[Keywords]\r\n";
    for (std::size_t i = 0; i < n; ++i)
        text += "K" + std::to_string(i) + "=Colour" + std::to_string(i) + "\r\n";
    text += "[Colors]\r\n";
    for (std::size_t i = 0; i < n; ++i)
        text += "Colour" + std::to_string(i) + "=" + std::to_string(i % 256) + ",0,0\r\n";
    return [text] { EXPECT_TRUE(KeywordTable::parse(text, "assembly", {0, 0, 255}, false).loaded()); };
}

// Colours the text line by line, as the editor's lexer does.
std::function<void()> colourLines(std::string text, EditorSection section)
{
    return [text = std::move(text), section] {
        const EditorSettings settings = DefaultEditorSettings(section);
        const KeywordTable keywords =
            KeywordTable::parse("[Keywords]\nmov=M\nA=R\n[Colors]\nM=0,0,1\n", "assembly", settings.keyword, false);
        const SyntaxRules rules(settings, keywords);
        std::vector<std::uint8_t> styles(text.size());
        LineState state = OutsideComment;
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            state = rules.colourLine(std::string_view(text).substr(start, end - start), state, styles.data() + start);
            start = end + 1;
        }
        EXPECT_NE(styles[0], DefaultStyle);
    };
}

// One line of n bytes of words, quotes and a comment.
std::function<void()> longLine(std::size_t n)
{
    std::string text;
    while (text.size() < n)
        text += "mov A,#'x' \"text\" label ";
    return colourLines(text + "; end", EditorSection::Assembly);
}

// n short lines.
std::function<void()> manyLines(std::size_t n)
{
    std::string text;
    for (std::size_t i = 0; i < n; ++i)
        text += "mov A,#1 ; line\n";
    return colourLines(text, EditorSection::Assembly);
}

// A C comment of n lines, and a line of n bytes with many comments.
std::function<void()> comments(std::size_t n)
{
    std::string text = "/* open\n";
    for (std::size_t i = 0; i < n; ++i)
        text += " * still in the comment\n";
    text += " */ int x;";
    while (text.size() < 60 * n)
        text += "/* c */ x";
    return colourLines(text, EditorSection::C);
}

// A file of n bytes in short lines and long ones, as the editor looks for
// lines too long to show.
std::function<void()> cutLongLines(std::size_t n)
{
    std::string text;
    for (std::size_t i = 0; text.size() < n; ++i)
        text += std::string(i % 500 == 499 ? 5000 : 9, 'x') + (i % 2 == 0 ? "\n" : "\r\n");
    return [text] { EXPECT_TRUE(CutLongLines(text).has_value()); };
}

const ScalingCase kCases[] = {
    {"cut_long_lines", 200000, cutLongLines},
    {"keyword_file", 150, keywordFile},
    {"colour_long_line", 20000, longLine},
    {"colour_lines", 1000, manyLines},
    {"colour_comments", 500, comments},
};

}  // namespace editor_scaling

SUITE_SCALING_TESTS(Editor, editor_scaling::kCases);
