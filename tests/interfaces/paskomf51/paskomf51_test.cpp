/*
 * Exercises a librarian that packs object modules into one library file, from writing the inputs
 * into a temporary folder to linking the result. Pask51MakeLibrary returns nonzero on success and
 * queues text lines that Pask51GetMsg hands out, so the tests look at the return value, the file
 * on disk and the drained lines. The queue outlives a call, so a test that compares messages has
 * to drain what earlier calls left.
 */
#include "interfaces/paskomf51/paskomf51.h"
#include "librarian.h"

#include "omf_builder.h"
#include "run_program.h"
#include "toolchain/trellis51/trellis51.h"

#include "platform/recording_router.h"
#include "tests/support/write_failures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace trellis::testing;

namespace {

constexpr platform::WindowHandle Window = 9;
constexpr unsigned Queued = 1328;

// Takes lines until the queue is empty. A line of more than 4095 characters would arrive as
// several entries.
std::vector<std::string> drain()
{
    std::vector<std::string> lines;
    char buffer[4096];
    int more = 0;
    while (Pask51GetMsg(buffer, sizeof buffer, more))
        lines.push_back(buffer);
    return lines;
}

class Librarian : public ::testing::Test {
protected:
    void SetUp() override { Pask51SetNotifyOutputMsg(Window, Queued); }
    void TearDown() override
    {
        // The queue belongs to the library and not to the fixture, so lines left here would show
        // up in the next test.
        drain();
        Pask51SetNotifyOutputMsg(platform::NoWindow, 0);
    }
    platform::RecordingRouter router;
    TempDir dir;
};

}  // namespace

TEST_F(Librarian, WritesAHeaderRecordThenTheModules)
{
    const Bytes a = codeModule("a", 0xA1), b = codeModule("b", 0xB1);
    const std::string objA = dir.write("a.obj", a), objB = dir.write("B.OBJ", b);
    // The second file is on disk as B.OBJ but asked for as b.obj, so it has to be found without
    // regard to case. The empty name and the repeated objA are skipped without a message, which
    // leaves two modules.
    ASSERT_NE(Pask51MakeLibrary(dir.path("x.lib"), {objA, dir.path("b.obj"), "", objA}), 0);
    EXPECT_EQ(readText(dir.path("x.lib")), readText(dir.write("expected", library({a, b}))));
    EXPECT_EQ(drain(),
              (std::vector<std::string>{
                  "Creating library \"" + dir.path("x.lib") + "\"...", "Adding \"" + objA + "\": 1 module(s)",
                  "Adding \"" + dir.path("b.obj") + "\": 1 module(s)", "Library written: 2 module(s)"}));
}

TEST_F(Librarian, TheLinkerPullsOnlyWhatIsNeededFromIt)
{
    const std::string main = dir.write("main.obj", codeModule("main", 0x12, {ext(0, "b")}));
    ASSERT_NE(Pask51MakeLibrary(dir.path("x.lib"),
                                {dir.write("a.obj", codeModule("a", 0xA1)), dir.write("b.obj", codeModule("b", 0xB1))}),
              0);
    Melk51SetStartAddresses({0, 0, 0x20, 0x80, 0});
    // Melk51Link reports success with 0, the opposite of Pask51MakeLibrary.
    EXPECT_EQ(Melk51Link(dir.path("p.hex"), {main, dir.path("x.lib")}), 0);
    HexImage image = readHexWithSrecCat(dir.path("p.hex"));
    // main refers to b alone, so b's 0xB1 follows main's bytes and the 0xA1 of a is absent.
    EXPECT_EQ(image.bytes, (std::vector<unsigned char>{0x12, 0x22, 0xB1, 0x22}));
}

TEST_F(Librarian, LibrariesMayBeInputs)
{
    const Bytes a = codeModule("a", 0xA1), b = codeModule("b", 0xB1), c = codeModule("c", 0xC1);
    Bytes trailing = library({a, b});
    // This record behind the modules must be accepted and dropped: the new library equals one
    // built from a, b and c alone.
    omf51::RecordBuilder(omf51::LibraryModuleNames).name("A").name("B").appendTo(trailing);
    ASSERT_NE(Pask51MakeLibrary(dir.path("y.lib"), {dir.write("ab.lib", trailing), dir.write("c.obj", c)}), 0);
    EXPECT_EQ(readText(dir.path("y.lib")), readText(dir.write("expected", library({a, b, c}))));
}

TEST_F(Librarian, BadInputWritesNothing)
{
    Bytes badChecksum = codeModule("a", 1);
    // The last byte is the checksum of the module's final record, so flipping one bit makes that
    // record's sum wrong.
    badChecksum[badChecksum.size() - 1] ^= 1;
    Bytes text{'h', 'e', 'l', 'l', 'o'};
    const Bytes otherEnd = OmfBuilder("a").segments({}).endName("b").bytes();
    const std::string good = dir.write("good.obj", codeModule("g", 1));
    const std::string fifo = dir.path("pipe.obj");
    // Opening a FIFO for reading normally waits for a writer, so a librarian that did so would
    // hang here instead of failing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char *what;
        std::vector<std::string> objects;
        std::string message;
    };
    // The two modules of the last case fit alone but not together: 0xFFF0 + 0x100 = 65776 bytes.
    const Case cases[] = {
        {"missing file", {good, dir.path("none.obj")}, "Cannot open file \"" + dir.path("none.obj") + "\""},
        // A device that never ends, and a FIFO without a writer.
        {"a device", {"/dev/zero"}, "Cannot open file \"/dev/zero\""},
        {"a FIFO", {fifo}, "Cannot open file \"" + fifo + "\""},
        {"not an object",
         {dir.write("t.obj", text)},
         "Not an object module or library in file : \"" + dir.path("t.obj") + "\""},
        {"bad checksum", {dir.write("c.obj", badChecksum)}, "Bad module in file : \"" + dir.path("c.obj") + "\""},
        {"end names another module",
         {dir.write("e.obj", otherEnd)},
         "Bad module in file : \"" + dir.path("e.obj") + "\""},
        {"cut short",
         {dir.write("s.obj", Bytes(otherEnd.begin(), otherEnd.end() - 3))},
         "Bad module in file : \"" + dir.path("s.obj") + "\""},
        {"empty list", {}, "No modules found"},
        {"too large for the linker",
         {dir.write("big.obj", OmfBuilder("big").content(0, 0, Bytes(0xFFF0, 0)).bytes()),
          dir.write("big2.obj", OmfBuilder("big2").content(0, 0, Bytes(0x100, 0)).bytes())},
         "More than 65536 bytes in library : \"" + dir.path("z.lib") + "\""},
    };
    const Bytes older{1, 2, 3};
    for (const auto &c : cases) {
        // Written anew for each case, so the check below can show that a failed call left the
        // older library untouched.
        dir.write("z.lib", older);
        drain();
        EXPECT_EQ(Pask51MakeLibrary(dir.path("z.lib"), c.objects), 0) << c.what;
        EXPECT_EQ(readText(dir.path("z.lib")), "\x01\x02\x03") << c.what;
        std::vector<std::string> lines = drain();
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.message), lines.end()) << c.what;
        EXPECT_EQ(lines.back(), "Library not written: 1 error(s)") << c.what;
    }
    EXPECT_EQ(Pask51MakeLibrary("", {good}), 0);
    EXPECT_EQ(Pask51MakeLibrary(dir.path("none/z.lib"), {good}), 0);

    // A library that cannot be written whole leaves no library at all: an
    // older one would pass for this one.
    drain();
    int made = 1;
    {
        // The limit makes the write fail, and the end of the scope lifts it before the checks run.
        suite_test::FileSizeLimit full(8);
        made = Pask51MakeLibrary(dir.path("z.lib"), {good});
    }
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path("z.lib")));
    const std::vector<std::string> lines = drain();
    EXPECT_EQ(lines[lines.size() - 2],
              "cannot write \"" + dir.path("z.lib") + "\": File too large; the older file was removed");
    EXPECT_EQ(lines.back(), "Library not written: 1 error(s)");
}

TEST_F(Librarian, MessagesComeOutLikeTheAssemblers)
{
    Pask51MakeLibrary("", {});  // queues "Bad library file name" (21 characters)
    EXPECT_EQ(router.posted(Queued).size(), 1u);
    char buffer[11];
    int more = 7;
    std::vector<std::pair<std::string, int>> pieces;
    while (Pask51GetMsg(buffer, sizeof buffer, more))
        pieces.emplace_back(buffer, more);
    // A buffer of 11 holds 10 characters and the null, so 21 characters come as 10, 10 and 1. more
    // is 1 while a piece of the same line is left.
    const std::vector<std::pair<std::string, int>> expected{{"Bad librar", 1}, {"y file nam", 1}, {"e", 0}};
    EXPECT_EQ(pieces, expected);
    EXPECT_EQ(more, 0);
}
