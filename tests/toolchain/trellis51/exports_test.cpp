// The exported calls. Settings persist between links, so each test sets
// what it relies on.
#include "toolchain/common/line_map.h"
#include "toolchain/trellis51/trellis51.h"

#include "omf_builder.h"
#include "run_program.h"

#include "platform/recording_router.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace trellis::testing;

namespace {

constexpr platform::WindowHandle Window = 7;
constexpr unsigned Queued = 1328;

Bytes codeModule(std::uint8_t fill)
{
    return OmfBuilder("m.xsf")
        .segments({seg(1, omf51::Code, omf51::Unit, 2, "CODE")})
        .content(1, 0, {fill, 0x22})
        .scope("m.asm")
        .lines({{1, 0, 1}})
        .bytes();
}

// Empties the queue and joins the pieces of a long line. A nonzero "more" says that the rest of
// the same line follows, so the line is stored only once "more" is 0. The loop ends when the call
// returns 0, with nothing left to fetch.
std::vector<std::string> drain()
{
    std::vector<std::string> lines;
    char buffer[4096];
    int more = 0;
    std::string line;
    while (Melk51GetOutputMsg(buffer, sizeof buffer, more)) {
        line += buffer;
        if (!more) {
            lines.push_back(line);
            line.clear();
        }
    }
    return lines;
}

// Where the CODE segment landed: the first nonzero byte of the image.
std::size_t codeAddress(const std::string &hex)
{
    HexImage image = readHexWithSrecCat(hex);
    for (std::size_t i = 0; i < image.bytes.size(); ++i)
        if (image.bytes[i])
            return i;
    // No nonzero byte was found, so the result is a value that no expected address can equal.
    return SIZE_MAX;
}

}  // namespace

TEST(Exports, StartAddressesNeedFiveEntries)
{
    TempDir dir;
    const std::string obj = dir.write("m.obj", codeModule(0x55));
    EXPECT_EQ(Melk51SetStartAddresses({0x300, 0, 0x20, 0x80, 0}), 1);
    // Four entries are refused with 0 and change nothing: the link below still places code at
    // 0x300, not at 0x100.
    EXPECT_EQ(Melk51SetStartAddresses({0x100, 0, 0x20, 0x80}), 0);
    EXPECT_EQ(Melk51Link(dir.path("p.hex"), {obj}), 0);
    EXPECT_EQ(codeAddress(dir.path("p.hex")), 0x300u);
    // More than five entries are accepted. The first one is still the code start, so the segment
    // moves to 0x120.
    EXPECT_EQ(Melk51SetStartAddresses({0x120, 0, 0x20, 0x80, 0, 99}), 1);
    EXPECT_EQ(Melk51Link(dir.path("p.hex"), {obj}), 0);
    EXPECT_EQ(codeAddress(dir.path("p.hex")), 0x120u);
}

TEST(Exports, ResultCountsErrors)
{
    TempDir dir;
    EXPECT_EQ(Melk51Link("", {dir.write("m.obj", codeModule(1))}), 1);
    // No module exports a or b, so each external counts as one error and the link returns 2.
    const Bytes twoErrors = OmfBuilder("x").segments({}).externals({ext(0, "a"), ext(1, "b")}).bytes();
    EXPECT_EQ(Melk51Link(dir.path("p.hex"), {dir.write("x.obj", twoErrors)}), 2);
    // "Error Count = 2" is 15 characters and the line end two more, hence 17.
    EXPECT_EQ(readText(dir.path("p.err")).substr(0, 17), "Error Count = 2\r\n");
}

TEST(Exports, LinesAreQueuedOnlyWithAWindow)
{
    platform::RecordingRouter router;
    TempDir dir;
    const std::string obj = dir.write("m.obj", codeModule(1));
    Melk51SetNotifyOutputMsg(platform::NoWindow, 0);
    Melk51Link(dir.path("p.hex"), {obj});
    // The preset text and the 5 in "more" show that a call with nothing queued returns 0 without
    // writing to either argument.
    char buffer[16] = "untouched";
    int more = 5;
    EXPECT_EQ(Melk51GetOutputMsg(buffer, sizeof buffer, more), 0);
    EXPECT_EQ(more, 5);
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_TRUE(router.posted().empty());

    Melk51SetNotifyOutputMsg(Window, Queued);
    Melk51Link(dir.path("p.hex"), {obj});
    // Two lines are queued but only one notification is posted, so the receiver has to fetch until
    // the queue is empty. After the drain, the next link posts one again.
    EXPECT_EQ(router.posted(Queued).size(), 1u);
    EXPECT_EQ(drain(), (std::vector<std::string>{"Linking 1 module(s)...", "Linker errors: No error found\n"}));
    Melk51Link(dir.path("p.hex"), {obj});
    EXPECT_EQ(router.posted(Queued).size(), 2u);
    drain();
    Melk51SetNotifyOutputMsg(platform::NoWindow, 0);
}

TEST(Exports, LongLinesComeOutInPiecesOfSizeMinusTwo)
{
    platform::RecordingRouter router;
    TempDir dir;
    Melk51SetNotifyOutputMsg(Window, Queued);
    Melk51OutputMsgLevel(1);
    Melk51Link(dir.path("p.hex"), {dir.write("m.obj", codeModule(1))});
    // "Linking 1 module(s)..." is 22 characters.
    char buffer[10];
    int more = 0;
    std::vector<std::pair<std::string, int>> pieces;
    // The count is tested before the call, so a fourth piece is never fetched. With a buffer of
    // 10, a piece holds up to 8 characters, and 22 splits into 8, 8 and 6.
    for (int i = 0; i < 3 && Melk51GetOutputMsg(buffer, sizeof buffer, more); ++i)
        pieces.emplace_back(buffer, more);
    const std::vector<std::pair<std::string, int>> expected{{"Linking ", 1}, {"1 module", 1}, {"(s)...", 0}};
    EXPECT_EQ(pieces, expected);
    // The summary line is still queued here and has to be taken out before the window is reset.
    drain();
    Melk51SetNotifyOutputMsg(platform::NoWindow, 0);
}

TEST(Exports, MessageLevelReturnsToOneAfterALinkThatWroteItsOutputs)
{
    platform::RecordingRouter router;
    TempDir dir;
    const std::string obj = dir.write("m.obj", codeModule(1));
    Melk51SetNotifyOutputMsg(Window, Queued);
    // Level 2 is set once and followed through three links. The first fails on the missing file
    // and keeps the level, the second uses it and writes its outputs, and the third is back at the
    // two lines of level 1.
    Melk51OutputMsgLevel(2);
    Melk51Link(dir.path("p.hex"), {obj, dir.path("missing.obj")});
    EXPECT_EQ(drain().size(), 1u);  // only "Linking ...": a missing file ends the link silently
    Melk51Link(dir.path("p.hex"), {obj});
    EXPECT_GT(drain().size(), 2u);  // still level 2
    Melk51Link(dir.path("p.hex"), {obj});
    EXPECT_EQ(drain().size(), 2u);  // back at level 1
    Melk51SetNotifyOutputMsg(platform::NoWindow, 0);
}

TEST(Exports, DebugFlagWritesTheMap)
{
    TempDir dir;
    const std::string obj = dir.write("m.obj", codeModule(1));
    Melk51SetStartAddresses({0x100, 0x7000, 0x20, 0x80, 0});
    Melk51GenerateDebugInfo(0);
    EXPECT_EQ(Melk51Link(dir.path("p.hex"), {obj}), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path("p.map")));
    Melk51GenerateDebugInfo(1);
    EXPECT_EQ(Melk51Link(dir.path("p.hex"), {obj}), 0);
    EXPECT_EQ(readText(dir.path("p.map")), "#\"m.asm\"\r\n0100            1\r\n");
    // The flag outlives the link, so it is switched off again for the tests that follow.
    Melk51GenerateDebugInfo(0);
}

TEST(Exports, ItsErrorAndMapFilesReadBack)
{
    TempDir dir;
    const Bytes twoErrors = OmfBuilder("x").segments({}).externals({ext(0, "a"), ext(1, "b")}).bytes();
    const std::string failing = dir.write("x.obj", twoErrors);
    ASSERT_EQ(Melk51Link(dir.path("p.hex"), {failing}), 2);
    const auto errors = Melk51ParseErrorFile(readText(dir.path("p.err")));
    ASSERT_TRUE(errors);
    const std::string base = dir.path("p");
    EXPECT_EQ(errors->count, 2);
    EXPECT_EQ(errors->errors,
              (std::vector<toolchain::ErrorEntry>{
                  {base, 0, "External \"a\" defined in module \"" + failing + "\" is not exported by any module"},
                  {base, 0, "External \"b\" defined in module \"" + failing + "\" is not exported by any module"}}));

    // Two modules from two sources, placed one after the other from 0100H.
    const Bytes second = OmfBuilder("n.xsf")
                             .segments({seg(1, omf51::Code, omf51::Unit, 3, "CODE2")})
                             .content(1, 0, {0, 0, 0x22})
                             .scope("n.asm")
                             .lines({{1, 0, 4}, {1, 2, 6}})
                             .bytes();
    // The first module fills 0x100 and 0x101, so the second starts at 0x102. Its line items at
    // offsets 0 and 2 become 0x102 and 0x104.
    Melk51SetStartAddresses({0x100, 0, 0x20, 0x80, 0});
    Melk51GenerateDebugInfo(1);
    ASSERT_EQ(Melk51Link(dir.path("q.hex"), {dir.write("m.obj", codeModule(1)), dir.write("n.obj", second)}), 0);
    Melk51GenerateDebugInfo(0);
    const std::vector<toolchain::LineMapEntry> map = toolchain::parseLineMap(readText(dir.path("q.map")));
    EXPECT_EQ(map,
              (std::vector<toolchain::LineMapEntry>{{"m.asm", 0x100, 1}, {"n.asm", 0x102, 4}, {"n.asm", 0x104, 6}}));
    ASSERT_TRUE(toolchain::findLineByAddress(map, 0x104));
    EXPECT_EQ(toolchain::findLineByAddress(map, 0x104)->line, 6);
    // The file name is matched without regard to case: the map holds "n.asm". The assertion comes
    // first because the result is dereferenced next.
    ASSERT_TRUE(toolchain::findAddressByLine(map, "N.ASM", 4));
    EXPECT_EQ(toolchain::findAddressByLine(map, "N.ASM", 4)->address, 0x102u);
}
