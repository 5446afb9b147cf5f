/*
 * Checks how the build driver decides what is out of date, and how its records outlive a save.
 * Each test writes small files into a scratch folder, gives them chosen times and then asks the
 * driver about a source or a project. Times must be set after the last write to a file, because
 * writing stamps it with the current time. Equal times count as current; a newer or missing input
 * asks for work. The records tests go through a file on disk, read back by a separate object.
 */
#include "build_fixture.h"

#include <gtest/gtest.h>

using namespace plover51;
using namespace plover51_test;

// Which sources need their object rebuilt, by the times of the files in
// whole seconds.
TEST(NeedsBuild, ComparesObjectWithSourceAndIncludes)
{
    BuildFixture f;
    // A fixed base, so the rows differ by exact seconds and not by how fast the test runs.
    const std::time_t t = 1700000000;
    const struct {
        const char *what;
        std::time_t source, object, include;  // 0: the file is missing
        bool needs;
    } cases[] = {
        {"all equal", t, t, t, false},     {"object newer", t, t + 5, t, false}, {"source newer", t + 1, t, t, true},
        {"object missing", t, 0, t, true}, {"include newer", t, t, t + 1, true}, {"include missing", t, t, 0, true},
    };
    for (const auto &c : cases) {
        // Clears what the row before left behind; otherwise a time of 0 would find an old file in
        // place of a missing one.
        std::filesystem::remove(f.scratch / "m.obj");
        std::filesystem::remove(f.scratch / "defs.inc");
        const std::string source = f.scratch.write("m.asm", "#include \"defs.inc\"\n\tend\n");
        setTime(source, c.source);
        if (c.object != 0)
            setTime(f.scratch.write("m.obj", "x"), c.object);
        if (c.include != 0)
            setTime(f.scratch.write("defs.inc", "; nothing\n"), c.include);
        // With the object at t, a source or include at t + 1 asks for a build, while an object at
        // t + 5 does not. A missing include also asks for one.
        EXPECT_EQ(f.driver.NeedsBuild(source), c.needs) << c.what;
    }
}

// The chain is m.c to a.h to b.h, the last found in the Include folder through angle brackets. All
// four files start at the same time, so each later answer comes from the one thing changed before
// it.
TEST(NeedsBuild, IncludeOfAnIncludeAndTheOlderChain)
{
    BuildFixture f;
    const std::time_t t = 1700000000;
    const std::string source = f.scratch.write("m.c", "#include \"a.h\"\n");
    const std::string a = f.scratch.write("a.h", "#include <b.h>\n");
    const std::string b = f.scratch.write("Include/b.h", "int b;\n");
    const std::string object = f.scratch.write("m.obj", "x");
    for (const std::string &file : {source, a, b, object})
        setTime(file, t);
    EXPECT_FALSE(f.driver.NeedsBuild(source));
    // Only the file two levels down is newer than the object, so the driver must follow includes
    // of includes.
    setTime(b, t + 1);
    EXPECT_TRUE(f.driver.NeedsBuild(source));
    // Back to equal times first, so the next answer depends on the tool chain alone: with the
    // older one the source needs a build even when nothing is newer.
    setTime(b, t);
    f.driver.settings().toolChain = 1;
    EXPECT_TRUE(f.driver.NeedsBuild(source));
}

// The map file counts only when debug information is on: missing at debug 1 it asks for a link,
// missing at debug 0 it does not. The hex file and the object count either way.
TEST(NeedsLink, HexMapAndObjects)
{
    BuildFixture f;
    const std::time_t t = 1700000000;
    auto project = f.project("p.zpr", {"a.asm", "lib.obj"});
    const std::string hex = f.scratch / "p.hex", map = f.scratch / "p.map", object = f.scratch / "a.obj";
    const struct {
        const char *what;
        std::time_t hex, map, object;
        bool debug, needs;
    } cases[] = {
        {"no hex", 0, t, t, false, true},
        {"all current", t, t, t, true, false},
        {"map missing with debug information", t, 0, t, true, true},
        {"map missing without it", t, 0, t, false, false},
        {"map older than hex", t + 1, t, t, true, true},
        {"object newer than hex", t, t, t + 1, false, true},
        {"object missing", t, t, 0, false, true},
    };
    for (const auto &c : cases) {
        for (const std::string &file : {hex, map, object})
            std::filesystem::remove(file);
        // The assembler and the C options get the same text, so the outcome does not hang on which
        // of them is consulted.
        project->asmOptions() = std::string("GenerateDebugInfo     int ") + (c.debug ? "1" : "0") + "\n";
        project->cOptions() = project->asmOptions();
        const std::pair<std::string, std::time_t> files[] = {{hex, c.hex}, {map, c.map}, {object, c.object}};
        // A time of 0 leaves the file missing, as the removal above left it.
        for (const auto &[file, time] : files)
            if (time != 0)
                setTime(f.scratch.write(std::filesystem::path(file).filename().string(), "x"), time);
        EXPECT_EQ(f.driver.NeedsLink(*project), c.needs) << c.what;
    }
}

// The driver keeps include lists between builds: a source or an include
// that changes is read again.
TEST(NeedsBuild, SeesIncludesAddedSinceTheLastBuild)
{
    BuildFixture f;
    const std::time_t t = 1700000000;
    const std::string source = f.scratch.write("m.asm", "#include \"a.inc\"\n");
    const std::string include = f.scratch.write("a.inc", "; nothing\n");
    const std::string object = f.scratch.write("m.obj", "x");
    // Puts all three files back to the same time after an edit. No file is then newer than the
    // object, and a build can be asked for only because the changed text was read again.
    const auto stampAll = [&] {
        for (const std::string &file : {source, include, object})
            setTime(file, t);
    };
    stampAll();
    EXPECT_FALSE(f.driver.NeedsBuild(source));
    // The new include names a file that does not exist, which is what makes the source need a
    // build.
    f.scratch.write("a.inc", "#include \"gone.inc\"\n");
    stampAll();
    EXPECT_TRUE(f.driver.NeedsBuild(source));
    // a.inc is mended before m.asm changes, so the second build is due to the missing b.inc and
    // not to gone.inc.
    f.scratch.write("a.inc", "; nothing\n");
    f.scratch.write("m.asm", "#include \"a.inc\"\n#include \"b.inc\"\n");
    stampAll();
    EXPECT_TRUE(f.driver.NeedsBuild(source));
}

// The records file: kept whole across a save, a damaged one read as no
// records, and a line it cannot read passed over.
TEST(BuildRecords, SurviveASaveAndADamagedFileIsNoRecords)
{
    BuildFixture f;
    const std::string object = f.scratch.write("m.obj", "x");
    // A name with a space must come back whole from the saved file.
    const std::string spaced = f.scratch.write("a b.obj", "y");
    const std::string file = f.scratch / "p.zbs";
    {
        BuildRecords records(file);
        // Nothing has been recorded yet, so even a correct stamp does not match.
        EXPECT_FALSE(records.Matches(object, StampOf(object), 7));
        records.Record(object, StampOf(object), 7);
        records.Record(spaced, StampOf(spaced), 8);
        records.Record(f.scratch / "gone.obj", StampOf(f.scratch / "gone.obj"), 9);
        ASSERT_TRUE(records.Save());
    }
    const BuildRecords read(file);
    EXPECT_TRUE(read.Matches(object, StampOf(object), 7));
    // The same file and stamp with another number is no match; all three have to agree.
    EXPECT_FALSE(read.Matches(object, StampOf(object), 8));
    EXPECT_TRUE(read.Matches(spaced, StampOf(spaced), 8));
    // Written again since: made by someone else.
    setTime(object, std::time(nullptr) + 100);
    EXPECT_FALSE(read.Matches(object, StampOf(object), 7));

    const std::string saved = suite_test::fileBytes(file).value_or("");
    // Four kinds of damage: foreign text, a file cut in half, good records followed by an
    // unreadable line, and an empty file.
    for (const std::string &damaged : {std::string("not records\n"), saved.substr(0, saved.size() / 2),
                                       saved + "zz 1 2 " + object + "\n", std::string()}) {
        f.scratch.write("p.zbs", damaged);
        const BuildRecords records(file);
        EXPECT_FALSE(records.Matches(f.scratch / "gone.obj", StampOf(object), 9));
    }
}
