// Which file and line an output line leads to.
#include "petrel/shell/source_reference.h"

#include <gtest/gtest.h>

namespace petrel {
namespace {

TEST(PetrelSourceReference, MessageAndHitLinesNameTheirFileAndLine)
{
    struct Case {
        const char *line;
        const char *path;  // null: the line names no source
        int number;
    };
    const Case cases[] = {
        {"Error: /w/blink.a51 (12):  Invalid instruction -> MOVX", "/w/blink.a51", 12},
        {"Warning: /w/inc/defs.inc (3): value truncated", "/w/inc/defs.inc", 3},
        {"  error:   /w/a.a51 (1): x", "/w/a.a51", 1},
        {"WARNING: /w/a.a51 (7): x", "/w/a.a51", 7},
        // Find in Files hits name the file first.
        {"/w/src/main.a51 (40):         mov a,#1", "/w/src/main.a51", 40},
        {"C:\\work\\main.a51 (5): mov a,b", "C:\\work\\main.a51", 5},
        // A name holding parentheses, even one followed by digits.
        {"Error: /w/board (rev 2)/main.a51 (9): x", "/w/board (rev 2)/main.a51", 9},
        {"/w/copy (2)/x (1).a51 (8): text (3): more", "/w/copy (2)/x (1).a51", 8},
        {"Error: /w/a.a51 (0012345): x", "/w/a.a51", 12345},
        // Lines that lead nowhere.
        {"Assembling /w/blink.a51", nullptr, 0},
        {"Done - 0 error(s), 1 warning(s)", nullptr, 0},
        {"Pass 1 complete", nullptr, 0},
        {"Error: /w/a.a51 (0): x", nullptr, 0},
        {"Error: /w/a.a51 (x): y", nullptr, 0},
        {"Error: /w/a.a51 (12) x", nullptr, 0},
        {"", nullptr, 0},
    };
    for (const Case &c : cases) {
        const std::optional<SourceReference> found = ParseSourceReference(c.line);
        if (c.path == nullptr) {
            EXPECT_FALSE(found.has_value()) << c.line;
            continue;
        }
        ASSERT_TRUE(found.has_value()) << c.line;
        EXPECT_EQ(found->path, c.path) << c.line;
        EXPECT_EQ(found->line, c.number) << c.line;
    }
}

}  // namespace
}  // namespace petrel
