/*
 * Checks the text helpers of the shell: splitting and joining paths, cutting text into lines, and
 * reading decimal fields. The line and field readers work through a text by repeated calls, each
 * going on where the last one stopped, so several checks depend on the order of the calls.
 */
#include "petrel/shell/shell_helpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace petrel {
namespace {

TEST(PetrelShellHelpers, PathPieces)
{
    struct Case {
        const char *path, *withoutExtension, *name, *folder;
    };
    // A dot in a folder name is no extension, so /w/p.d/blink stays whole. A file in the root has
    // the folder "/", and a bare name has an empty one.
    const Case cases[] = {
        {"/w/p/blink.wsp", "/w/p/blink", "blink.wsp", "/w/p"},
        {"/w/p.d/blink", "/w/p.d/blink", "blink", "/w/p.d"},
        {"/w/a.b.c", "/w/a.b", "a.b.c", "/w"},
        {"C:\\Petrel\\DEFAULT.WSP", "C:\\Petrel\\DEFAULT", "DEFAULT.WSP", "C:\\Petrel"},
        {"/DEFAULT.WSP", "/DEFAULT", "DEFAULT.WSP", "/"},
        {"name.a51", "name", "name.a51", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CutExtension(c.path), c.withoutExtension) << c.path;
        EXPECT_EQ(CutDirectory(c.path), c.name) << c.path;
        EXPECT_EQ(DirectoryOf(c.path), c.folder) << c.path;
    }
    EXPECT_EQ(JoinPath("/w", "RADIX.DAT"), "/w/RADIX.DAT");
    EXPECT_EQ(JoinPath("/", "RADIX.DAT"), "/RADIX.DAT");
    EXPECT_EQ(JoinPath("", "RADIX.DAT"), "RADIX.DAT");
}

std::vector<std::string> lines(std::string_view text, std::size_t maxLength)
{
    std::vector<std::string> all;
    std::size_t pos = 0;
    // ReadLine moves pos past the line and its end, and returns no value once the text is used up,
    // which ends the loop.
    while (const auto line = ReadLine(text, pos, maxLength))
        all.emplace_back(*line);
    return all;
}

TEST(PetrelShellHelpers, LinesEndAtAnyLineEndOrAtTheLength)
{
    using L = std::vector<std::string>;
    EXPECT_EQ(lines("a\r\nb\nc\rd", 10), (L{"a", "b", "c", "d"}));
    EXPECT_EQ(lines("a\r\n\r\nb\r\n", 10), (L{"a", "", "b"}));
    EXPECT_EQ(lines("", 10), L{});
    EXPECT_EQ(lines("abcdef\r\n", 4), (L{"abcd", "ef"}));
    // A line of exactly the length ends with its own line end.
    EXPECT_EQ(lines("abcd\r\nef", 4), (L{"abcd", "ef"}));
}

TEST(PetrelShellHelpers, DecimalFields)
{
    struct Case {
        const char *field;
        long long expected;
    };
    // Blank fields give the fallback of 99, but text without digits gives 0. Reading stops after
    // 18 digits, which keeps the result within a long long.
    const Case cases[] = {
        {"12", 12}, {" 12", 12}, {"-7", -7},
        {"+3", 3},  {"", 99},    {"  ", 99},
        {"x", 0},   {"12x", 12}, {"1234567890123456789", 123456789012345678},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TakeDecimalField(c.field, 99), c.expected) << c.field;

    // Each call takes one field off the front. The empty third field and the used-up text give the
    // fallback of -1, and the number too large for an int becomes INT_MAX.
    std::string_view text = "1, 2,,x,99999999999";
    EXPECT_EQ(TakeIntField(text, -1), 1);
    EXPECT_EQ(TakeIntField(text, -1), 2);
    EXPECT_EQ(TakeIntField(text, -1), -1);
    EXPECT_EQ(TakeIntField(text, -1), 0);
    EXPECT_EQ(TakeIntField(text, -1), INT_MAX);
    EXPECT_EQ(TakeIntField(text, -1), -1);
}

}  // namespace
}  // namespace petrel
