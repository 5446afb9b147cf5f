// The stand-alone IDE's editor loads a file in time linear in its size:
// many lines, one long line, many tabs.
#include "petrel/editor/editor_doc.h"

#include "tests/support/scaling.h"

using suite_test::ScalingCase;

// A namespace of its own: test files may be compiled together.
namespace petrel_editor_scaling {

std::function<void()> loads(std::string text)
{
    return [text = std::move(text)] {
        petrel::CEditorDoc doc;
        EXPECT_GT(doc.ReadText(text), 0);
        EXPECT_GT(doc.GetLineCount(), 0);
    };
}

// n lines of a source, of every kind of line end.
std::function<void()> manyLines(std::size_t n)
{
    std::string text;
    for (std::size_t i = 0; i < n; ++i)
        text += i % 3 == 0 ? "\tMOV A,#1\r\n" : i % 3 == 1 ? "LOOP:\tDJNZ R0,LOOP\n" : "\tRET\r";
    return loads(text);
}

// One line of n bytes.
std::function<void()> longLine(std::size_t n) { return loads(std::string(n, 'x') + "\r\n\tNOP\r\n"); }

// One line of n tabs, each opened to the next stop.
std::function<void()> tabs(std::size_t n) { return loads(std::string(n, '\t') + "x\r\n"); }

const ScalingCase kCases[] = {
    {"many_lines", 3000, manyLines},
    {"long_line", 100000, longLine},
    {"tabs", 10000, tabs},
};

}  // namespace petrel_editor_scaling

SUITE_SCALING_TESTS(PetrelEditor, petrel_editor_scaling::kCases);
