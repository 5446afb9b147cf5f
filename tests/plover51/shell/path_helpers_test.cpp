/*
 * Checks the helpers that split, join and convert paths, mostly through tables of input and
 * expected result. Nearly all of them work on the text alone; GetFullPathFrom also needs its
 * folder to exist and reports a failure in a message box, so its test uses a scratch folder and a
 * scripted prompter.
 */
#include "plover51/shell/path_helpers.h"

#include "platform/prompter.h"

#include "tests/support/scratch_dir.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace plover51;

TEST(PathHelpers, SplitAndJoin)
{
    struct Case {
        const char *path;
        const char *directory, *fileName, *title, *extension, *changed;
    };
    // Only the last dot of the last path part starts an extension. The dot in a.b belongs to the
    // folder, so x has no extension and .hex is added, while x.tar.gz loses just .gz. After a
    // trailing slash the file name is empty.
    const Case cases[] = {
        {"/work/proj/main.c", "/work/proj", "main.c", "main", ".c", "/work/proj/main.hex"},
        {"/work/a.b/x", "/work/a.b", "x", "x", "", "/work/a.b/x.hex"},
        {"/x.tar.gz", "/", "x.tar.gz", "x.tar", ".gz", "/x.tar.hex"},
        {"name.asm", "", "name.asm", "name", ".asm", "name.hex"},
        {"rel/dir/", "rel/dir", "", "", "", "rel/dir/.hex"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetPathDirectory(c.path), c.directory);
        EXPECT_EQ(GetPathFileName(c.path), c.fileName);
        EXPECT_EQ(GetPathTitle(c.path), c.title);
        EXPECT_EQ(GetPathExtension(c.path), c.extension);
        EXPECT_EQ(ChangeExtension(c.path, ".hex"), c.changed);
    }
}

TEST(PathHelpers, TextFunctions)
{
    // The text is split at the first separator. Without a separator the whole text comes back, not
    // an empty one.
    EXPECT_EQ(GetTextAfter("key=value=x", '='), "value=x");
    EXPECT_EQ(GetTextAfter("novalue", '='), "novalue");
    EXPECT_EQ(GetDotSuffix("a.b/c.d"), ".d");
    EXPECT_EQ(GetDotSuffix("a.b/c"), ".b/c");  // text, not a path
    EXPECT_EQ(GetDotSuffix("none"), "");
    EXPECT_EQ(StripDotSuffix("a.b.c"), "a.b");
    EXPECT_EQ(StripDotSuffix("none"), "none");

    struct Quote {
        const char *in, *out;
    };
    // At most one quote is taken from each end, and either end may lack it: a doubled pair keeps
    // its inner quotes, and a single quote on its own becomes empty.
    for (const Quote &q : {Quote{"\"a b\"", "a b"}, Quote{"\"open", "open"}, Quote{"close\"", "close"},
                           Quote{"\"\"x\"\"", "\"x\""}, Quote{"\"", ""}, Quote{"", ""}}) {
        std::string text = q.in;
        StripQuotes(text);
        EXPECT_EQ(text, q.out) << q.in;
    }
}

// The same result as the standard library's join, whether or not the fast
// way is taken.
TEST(PathHelpers, JoinPathAsTheStandardLibrary)
{
    struct Case {
        const char *folder, *name;
    };
    const Case cases[] = {
        {"/Work/Proj", "m1.asm"},  {"/Work/Proj/", "m1.asm"},  {"/Work/Proj", "src/../inc/x.h"},
        {"/Work/Proj", "./x.asm"}, {"/Work/Proj", "/abs/x.asm"}, {"", "x.asm"},
        {"/Work/Proj", ""},        {"/Work/./Proj", "x.asm"},  {"/Work//Proj", "x.asm"},
        {"/", "x.asm"},            {"/Work/Proj", "../../../x"}, {"rel", ".."},
        {"/Work/Proj", "dir/"},    {"/Work/Proj", "a/."},       {"//net", "x"},
        {"", ""},                  {"..", "x/.."},              {"/Work/Proj", "..x/.y"},
    };
    // The expected value is computed, so a new row needs only its two inputs. Among the rows are
    // an absolute name, which replaces the folder, and a name that climbs past the root and stops
    // there.
    for (const Case &c : cases)
        EXPECT_EQ(JoinPath(c.folder, c.name),
                  (std::filesystem::path(c.folder) / c.name).lexically_normal().string())
            << c.folder << " + " << c.name;
}

TEST(PathHelpers, MakeRelativePath)
{
    struct Case {
        const char *directory, *path, *relative;
    };
    // Each folder of the directory beyond the common part becomes one "..". From /A/B to /A/C/x.c
    // only B is left, giving ../C/x.c; /Work/Proj and /Other share just the root, so there are two
    // steps up.
    const Case cases[] = {
        {"/A/B", "/A/C/x.c", "../C/x.c"},
        {"/A", "/A/x.c", "x.c"},
        {"/A/", "/A/x.c", "x.c"},
        {"/Work/Proj", "/Work/Proj/src/x.c", "src/x.c"},
        {"/Work/Proj", "/Work/Lib/x.c", "../Lib/x.c"},
        {"/Work/Proj", "/Other/x.c", "../../Other/x.c"},
        {"/Work/Proj", "src/x.c", "src/x.c"},                     // already relative
        {"/Work/Proj", "/work/proj/x.c", "../../work/proj/x.c"},  // another folder on Linux
    };
    for (const Case &c : cases)
        EXPECT_EQ(MakeRelativePath(c.directory, c.path), c.relative) << c.directory << " " << c.path;
}

TEST(PathHelpers, GetFullPathFromLeavesTheCurrentFolder)
{
    suite_test::ScratchDir scratch;
    std::filesystem::create_directories(scratch / "proj/src");
    const auto before = std::filesystem::current_path();
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped(prompter);

    // The folder must exist, but the target need not: proj/inc is never created.
    EXPECT_EQ(GetFullPathFrom(scratch / "proj", "src/../inc/x.h"), scratch / "proj/inc/x.h");
    EXPECT_EQ(GetFullPathFrom(scratch / "proj", "./main.c"), scratch / "proj/main.c");
    EXPECT_EQ(GetFullPathFrom(scratch / "proj", "/abs/./y.c"), "/abs/y.c");
    // Compared because a relative path could also be resolved by changing into the folder; the
    // process must end up where it was.
    EXPECT_EQ(std::filesystem::current_path(), before);
    EXPECT_TRUE(prompter.asked().empty());

    // A folder that is missing or is really a file gives an empty result and one box with the
    // system's text, ENOENT for the first and ENOTDIR for the second.
    EXPECT_EQ(GetFullPathFrom(scratch / "missing", "x.c"), "");
    suite_test::ScratchDir::writeFile(scratch / "file", "");
    EXPECT_EQ(GetFullPathFrom(scratch / "file", "x.c"), "");
    const auto texts = prompter.messageTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], std::strerror(ENOENT));
    EXPECT_EQ(texts[1], std::strerror(ENOTDIR));
    EXPECT_EQ(prompter.asked()[0].caption, "PLOVER Error");
}
