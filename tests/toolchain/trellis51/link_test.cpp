/*
 * Runs whole links on object and library files written to a temporary folder, then compares the
 * errors, the progress lines and the files left behind. Modules are built in memory, saved, and
 * passed by path through runLink, which gathers the progress texts beside the outcome. The HEX
 * result is read back as a memory image, so the placement and patching of code are checked
 * together. Failures are followed to the point where they end the link, since that decides which
 * files and messages appear.
 */
#include "link.h"
#include "omf_builder.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace trellis;
using namespace trellis::testing;

namespace {

// main calls func (a library module), which needs nothing; the library also
// holds spare, which nobody needs.
Bytes mainModule()
{
    // The code is LCALL with an empty address, then RET. The word fixup at offset 1 fills the
    // address with that of "func". The second line item is at offset 3, right after the three-byte
    // call.
    return OmfBuilder("main.xsf")
        .segments({seg(1, omf51::Code, omf51::Unit, 4, "?PR?MAIN")})
        .publics({pub("main", 1, 0)})
        .externals({ext(0, "func")})
        .content(1, 0, {0x12, 0x00, 0x00, 0x22})
        .fixups({{1, omf51::RefWord, omf51::IdExternal, 0, 0}})
        .scope("main.asm")
        .lines({{1, 0, 10}, {1, 3, 11}})
        .bytes();
}

struct Linked {
    LinkOutcome outcome;
    std::vector<std::string> progress;
};

Linked runLink(const std::string &hex, const std::vector<std::string> &inputs, LinkSettings settings = {})
{
    Linked l;
    // The callback refers to the local result, so it may be used only while link is running.
    l.outcome = link(hex, inputs, settings, [&l](std::string text) { l.progress.push_back(std::move(text)); });
    return l;
}

}  // namespace

TEST(Link, PullsOnlyTheNeededLibraryModule)
{
    TempDir dir;
    const std::string obj = dir.write("main.obj", mainModule());
    // The unneeded module comes first in the library, so taking modules simply in file order would
    // put 0xEE in the image and fail the test.
    const std::string lib = dir.write("util.lib", library({codeModule("spare", 0xEE), codeModule("func", 0xF1)}));
    LinkSettings settings;
    settings.starts = {0x100, 0x7000, 0x20, 0x80, 0};
    Linked l = runLink(dir.path("p.hex"), {obj, lib}, settings);
    EXPECT_TRUE(l.outcome.errors.empty());
    HexImage image = readHexWithSrecCat(dir.path("p.hex"));
    EXPECT_EQ(image.warnings, "");
    // The image begins at address 0: 0x100 plus four bytes of main and two of func is 0x106. A
    // pulled-in spare would add two more. The check must stop the test here, because the copy
    // below starts 0x100 bytes in.
    ASSERT_EQ(image.bytes.size(), 0x106u);
    // main at 0x100 calls func, placed right after it at 0x104.
    const std::vector<unsigned char> code(image.bytes.begin() + 0x100, image.bytes.end());
    EXPECT_EQ(code, (std::vector<unsigned char>{0x12, 0x01, 0x04, 0x22, 0xF1, 0x22}));
    EXPECT_FALSE(std::filesystem::exists(dir.path("p.map")));
    EXPECT_FALSE(std::filesystem::exists(dir.path("p.err")));
}

TEST(Link, ListEdgeCases)
{
    TempDir dir;
    const std::string a = dir.write("a.obj", mainModule());
    const std::string f = dir.write("f.obj", codeModule("func", 0xF1));
    const std::string g = dir.write("g.obj", codeModule("other", 0x01));
    struct Case {
        const char *what;
        std::vector<std::string> inputs;
        std::vector<std::string> errors;
        bool hexWritten;
    };
    // Taking the same object twice would otherwise bring in "main" twice, and a duplicate public
    // is an error. The library with no modules is a readable input that still leaves nothing to
    // link.
    const Case cases[] = {
        {"third entry empty links the first two", {a, f, "", g}, {}, true},
        {"the same object twice is taken once", {a, f, a}, {}, true},
        {"no modules", {dir.write("lib.lib", library({}))}, {"No modules found"}, false},
        {"missing external ends the link",
         {a},
         {"External \"func\" defined in module \"" + a + "\" is not exported by any module"},
         false},
    };
    for (const auto &c : cases) {
        // A HEX file from the previous case would make the existence check meaningless.
        std::filesystem::remove(dir.path("p.hex"));
        Linked l = runLink(dir.path("p.hex"), c.inputs);
        EXPECT_EQ(l.outcome.errors, c.errors) << c.what;
        EXPECT_EQ(std::filesystem::exists(dir.path("p.hex")), c.hexWritten) << c.what;
    }
}

TEST(Link, EmptyHexNameWritesNothing)
{
    TempDir dir;
    Linked l = runLink("", {dir.write("f.obj", codeModule("func", 1))});
    EXPECT_EQ(l.outcome.errors, std::vector<std::string>{"Bad HEX file name"});
    EXPECT_TRUE(l.progress.empty());
    // The empty braces stand for the end iterator, so this counts the folder's entries. The one
    // entry is f.obj, the input itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path("")), {}), 1);
}

TEST(Link, ErrorFileOnlyForAFailedLink)
{
    TempDir dir;
    const std::string f = dir.write("f.obj", codeModule("func", 1));
    Linked failed = runLink(dir.path("p.hex"), {f, dir.path("missing.obj")});
    EXPECT_EQ(failed.outcome.errors.size(), 1u);
    // The file starts with the error count, then has one line per error with the output path
    // without extension and line number 0.
    EXPECT_EQ(readText(dir.path("p.err")),
              "Error Count = 1\r\n\"" + dir.path("p") + "\" 0, Cannot open file \"" + dir.path("missing.obj") +
                  "\"\r\n");
    // A missing file ends the link before any summary.
    EXPECT_EQ(failed.progress, std::vector<std::string>{"Linking 2 module(s)..."});

    // The second link uses the same output name and succeeds without removing p.err, so the
    // presence of that file does not show that the latest link failed.
    Linked ok = runLink(dir.path("p.hex"), {f});
    EXPECT_TRUE(ok.outcome.errors.empty());
    // The older error file stays.
    EXPECT_TRUE(std::filesystem::exists(dir.path("p.err")));
}

TEST(Link, ProgressByMessageLevel)
{
    TempDir dir;
    const std::string f = dir.write("f.obj", codeModule("func", 0xF1));
    struct Case {
        int level;
        std::vector<std::string> progress;
    };
    const std::string hex = dir.path("p.hex");
    const std::string level2file =
        "\r\nfile     : " + f + "   (size=" + std::to_string(std::filesystem::file_size(f)) + ")\r\n";
    const std::string level2seg =
        "Segment  : ?PR?func SegID=0x01 SegInfo=0x0 RelType=0x01 SegBase=0x0100 SegSize=0x0002";
    const std::string summary = "Linker errors: No error found\n";
    // Level 0 is silent and level 1 gives only the first line and the summary. Level 2 adds file,
    // module and segment lines. Level 4 also shows publics, the content bytes, the same bytes at
    // their placed address, and the HEX file being generated.
    const Case cases[] = {
        {0, {}},
        {1, {"Linking 1 module(s)...", summary}},
        {2, {"Linking 1 module(s)...", level2file, "module   : func.xsf", level2seg, summary}},
        {4,
         {"Linking 1 module(s)...", level2file, "module   : func.xsf", level2seg,
          "Public   : func SegId=0x01 SymInfo=0x00 Offset=0x0000", "F1 22 ", "[0x0100] F1 22 \r\n",
          "Generating \"" + hex + "\"...\r\n", summary}},
    };
    for (const auto &c : cases) {
        LinkSettings settings;
        // Only the code start is changed; it shows up as SegBase=0x0100 in the segment line.
        settings.starts[0] = 0x100;
        settings.messageLevel = c.level;
        Linked l = runLink(hex, {f}, settings);
        EXPECT_EQ(l.progress, c.progress) << c.level;
    }
}

TEST(Link, EarlyEndCarriesTheTerminationNote)
{
    TempDir dir;
    const std::string f1 = dir.write("f1.obj", codeModule("func", 1));
    // The name differs from the first only in case and still counts as a duplicate. The message
    // uses the first module's spelling.
    const std::string f2 = dir.write("f2.obj", codeModule("FUNC", 2));
    Linked l = runLink(dir.path("p.hex"), {f1, f2});
    const std::string duplicate =
        "Public \"func\" defined in module \"" + f1 + "\" is duplicated in module \"" + f2 + "\"";
    ASSERT_EQ(l.progress.size(), 2u);
    // The summary, the error and the termination note arrive as one progress text, so there are
    // two entries and not four.
    EXPECT_EQ(l.progress[1], "Linker errors: 1 error found\n" + duplicate + "\nTerminating with 1 errors...");
    EXPECT_FALSE(std::filesystem::exists(dir.path("p.hex")));
    EXPECT_FALSE(l.outcome.reachedOutputs);
}

TEST(Link, UnlocatedSegmentsEndTheLink)
{
    TempDir dir;
    // The Absolute segment gets no place while the Unit one does, hence "1 of 2". One unplaced
    // segment is enough to stop the link before the HEX file.
    const Bytes absolute =
        OmfBuilder("abs.xsf")
            .segments({seg(1, omf51::Code, omf51::Unit, 1, "A"), seg(2, omf51::Code, omf51::Absolute, 1, "B")})
            .bytes();
    Linked l = runLink(dir.path("p.hex"), {dir.write("abs.obj", absolute)});
    EXPECT_EQ(l.outcome.errors, std::vector<std::string>{"1 of 2 segments located"});
    EXPECT_FALSE(std::filesystem::exists(dir.path("p.hex")));
}

TEST(Link, DebugInfoWritesTheMap)
{
    TempDir dir;
    const std::string obj = dir.write("main.obj", mainModule());
    const std::string f = dir.write("f.obj", codeModule("func", 0xF1));
    LinkSettings settings;
    settings.debugInfo = true;
    settings.messageLevel = 2;
    settings.starts[0] = 0x100;
    Linked l = runLink(dir.path("p.hex"), {obj, f}, settings);
    EXPECT_TRUE(l.outcome.errors.empty());
    // Offsets 0 and 3 of main become 0x0100 and 0x0103. The second module adds nothing to the map.
    EXPECT_EQ(readText(dir.path("p.map")), "#\"main.asm\"\r\n0100           10\r\n0103           11\r\n");
    // The summary is last, so the map's line is the one before it. Level 2 is enough to announce
    // the map, whereas the HEX file is not announced at that level.
    EXPECT_EQ(l.progress[l.progress.size() - 2], "Generating \"" + dir.path("p.map") + "\"...\r\n");
}

TEST(Link, FailedHexWriteIsAnError)
{
    TempDir dir;
    const std::string f = dir.write("f.obj", codeModule("func", 1));
    // The folder "none" does not exist, so the HEX write fails, and so does the attempt to record
    // that error in p.err. The summary counts both, which means it is made after the error file is
    // tried.
    Linked l = runLink(dir.path("none/p.hex"), {f});
    // The error file cannot go there either: the summary says so too.
    EXPECT_EQ(l.outcome.errors,
              (std::vector<std::string>{"cannot write \"" + dir.path("none/p.hex") + "\": No such file or directory",
                                        "cannot write \"" + dir.path("none/p.err") + "\": No such file or directory"}));
    EXPECT_NE(l.progress.back().find("Linker errors: 2 errors found\n"), std::string::npos) << l.progress.back();
    // This flag says that the link got as far as writing its outputs, not that the writing worked.
    EXPECT_TRUE(l.outcome.reachedOutputs);
}

TEST(Link, StartAddressesNeverSetPlaceFromTheDefaults)
{
    TempDir dir;
    const Bytes spaces =
        OmfBuilder("s")
            .segments({seg(1, omf51::Code, omf51::Unit, 1, "C"), seg(2, omf51::Xdata, omf51::Unit, 1, "X"),
                       seg(3, omf51::Data, omf51::Unit, 1, "D"), seg(4, omf51::Idata, omf51::Unit, 1, "I")})
            .bytes();
    // The start addresses are left alone on purpose; level 2 is needed only for the segment lines
    // that show the bases.
    LinkSettings settings;
    settings.messageLevel = 2;
    Linked l = runLink(dir.path("p.hex"), {dir.write("s.obj", spaces)}, settings);
    EXPECT_TRUE(l.outcome.errors.empty());
    std::vector<std::string> bases;
    // The first 12 characters end with the one-letter segment name, and skipping the 8 of
    // "SegBase=" leaves six such as 0x0020. Lines without a base are passed over.
    for (const auto &line : l.progress)
        if (auto at = line.find("SegBase="); at != std::string::npos)
            bases.push_back(line.substr(0, 12) + line.substr(at + 8, 6));
    const std::vector<std::string> expected{"Segment  : C0x0000", "Segment  : X0x0000", "Segment  : D0x0020",
                                            "Segment  : I0x0080"};
    EXPECT_EQ(bases, expected);
}
