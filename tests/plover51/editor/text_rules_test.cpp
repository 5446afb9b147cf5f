// The small text rules of the editor: Jump to Line's number and the name a
// save proposes.

#include "plover51/editor/line_jump.h"
#include "plover51/editor/save_name.h"

#include <gtest/gtest.h>

using namespace plover51;

TEST(JumpToLine, TextStartingWithANumberAboveZero)
{
    // Leading blanks are skipped and reading stops at the first character that is no digit. A sign
    // is refused, even a plus, and a number too large for an int gives no line instead of the last
    // one.
    const std::pair<const char *, std::optional<int>> cases[] = {
        {"12", 12},
        {"12abc", 12},
        {" 7", 7},
        {"1", 1},
        {"0", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"-3", std::nullopt},
        {"99999999999", std::nullopt},
        {"+4", std::nullopt},
    };
    for (const auto &[text, line] : cases)
        EXPECT_EQ(ParseJumpLine(text), line) << text;
}

TEST(SaveName, ProposedNames)
{
    struct Case {
        const char *path;
        const char *title;
        const char *extensions;
        bool replace;
        const char *proposed;
    };
    // A document with a path keeps it. Otherwise the title is cut at the first unsuitable
    // character and takes the first extension in the list: "my file#2" stops at the blank and
    // becomes "my.c". Without replace, an unsaved document gets no proposal.
    const Case cases[] = {
        {"", "CFile1", ".c;*.h", true, "CFile1.c"},
        {"", "AssemblyFile2", ".asm;*.src;*.inc", true, "AssemblyFile2.asm"},
        {"", "Project", ".zpr", true, "Project.zpr"},
        {"", "my file#2", ".c;*.h", true, "my.c"},
        {"", "a%b;c/d\\e", ".txt", true, "a.txt"},
        {"", "TextFile1", "", true, "TextFile1"},
        {"", "CFile1", ".c;*.h", false, ""},
        {"/w/main.c", "main.c", ".c;*.h", true, "/w/main.c"},
        {"/w/main.c", "main.c", ".c;*.h", false, "/w/main.c"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ProposedSaveName(c.path, c.title, c.extensions, c.replace), c.proposed) << c.title;
}
