/*
 * Checks the linker's output step on hand-made modules, without reading an object file.
 * placedModule gives a module that is already linked and located; the tests add debug lines or
 * contents and compare paths, map, error and hex text byte for byte. Tests that write files use a
 * TempDir of their own, and one hex file is also read back through srec_cat, which must be
 * installed for that test to pass.
 */
#include "omf_builder.h"
#include "output.h"
#include "run_program.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace trellis;
using namespace trellis::testing;

namespace {

// The one segment has id 1, so entries with segment 1 land at codeBase plus their offset, while
// segment 0 marks an absolute address. Scope 0 has no name; 1 and 2 are source files.
Module placedModule(std::string path, std::uint32_t codeBase)
{
    Module m;
    m.path = std::move(path);
    m.linked = true;
    Segment code;
    code.id = 1;
    code.base = codeBase;
    m.segments.push_back(code);
    m.scopes = {"", "prog.asm", "other.asm"};
    return m;
}

}  // namespace

TEST(Output, DerivedPaths)
{
    struct Case {
        const char *hex, *map, *err, *base;
    };
    // Only a dot after the last slash starts an extension, and only the last one is cut: a.b/noext
    // keeps its folder's dot.
    const Case cases[] = {
        {"out/project.hex", "out/project.map", "out/project.err", "out/project"},
        {"a.b/noext", "a.b/noext.map", "a.b/noext.err", "a.b/noext"},
        {"x.y.hex", "x.y.map", "x.y.err", "x.y"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(mapPathFor(c.hex), c.map);
        EXPECT_EQ(errorPathFor(c.hex), c.err);
        EXPECT_EQ(withoutExtension(c.hex), c.base);
    }
}

// A heading comes when the source file changes and again at a new module, so prog.asm appears
// three times. Base 0x100 with offset 0x12 prints 0112, segment 0 prints its offset 0003
// unchanged, and the scope without a name prints no heading.
TEST(Output, MapNamesEachLineAddressPerModule)
{
    Module a = placedModule("a.obj", 0x100);
    a.debugLines = {{1, 0x10, 3, 1}, {1, 0x12, 4, 1}, {0, 0x0003, 12, 2}, {1, 0x14, 5, 1}};
    Module b = placedModule("b.obj", 0x200);
    b.debugLines = {{1, 0, 7, 1}};
    Module unlinked = placedModule("lib", 0);
    unlinked.linked = false;
    unlinked.debugLines = {{1, 0, 1, 1}};
    Module noScope = placedModule("c.obj", 0x300);
    noScope.debugLines = {{1, 1, 9, 0}};
    const std::string expected = "#\"prog.asm\"\n"
                                 "0110            3\n"
                                 "0112            4\n"
                                 "#\"other.asm\"\n"
                                 "0003           12\n"
                                 "#\"prog.asm\"\n"
                                 "0114            5\n"
                                 "#\"prog.asm\"\n"
                                 "0200            7\n"
                                 "0301            9\n";
    EXPECT_EQ(mapText({a, b, unlinked, noScope}), expected);
}

TEST(Output, ErrorFileText)
{
    EXPECT_EQ(errorFileText("dir/p.hex", {"one", "two"}), "Error Count = 2\n\"dir/p\" 0, one\n\"dir/p\" 0, two\n");
}

TEST(Output, FilesAreWrittenWithCrLfOrReported)
{
    TempDir dir;
    Module a = placedModule("a.obj", 0);
    a.debugLines = {{1, 0, 1, 1}};
    Errors errors;
    EXPECT_TRUE(writeMapFile({a}, dir.path("p.map"), errors));
    EXPECT_EQ(readText(dir.path("p.map")), "#\"prog.asm\"\r\n0000            1\r\n");
    Errors bad{"bad"};
    EXPECT_TRUE(writeErrorFile(dir.path("p.hex"), bad));
    EXPECT_EQ(readText(dir.path("p.err")), "Error Count = 1\r\n\"" + dir.path("p") + "\" 0, bad\r\n");

    // A map or hex file that cannot be written is an error, not a silence.
    std::filesystem::create_directory(dir.path("q.map"));
    // A folder already stands at this path, so the map cannot be put in place; its temporary file
    // must be gone afterwards.
    EXPECT_FALSE(writeMapFile({a}, dir.path("q.map"), errors));
    EXPECT_FALSE(writeHexFile({a}, dir.path("none/q.hex"), errors));
    const std::vector<std::string> expected{"cannot write \"" + dir.path("q.map") + "\": Is a directory",
                                            "cannot write \"" + dir.path("none/q.hex") +
                                                "\": No such file or directory"};
    EXPECT_EQ(errors, expected);
    EXPECT_FALSE(std::filesystem::exists(dir.path("q.map.tmp~")));
}

TEST(Output, HexHoldsLocatedContentOfLinkedModules)
{
    TempDir dir;
    Module a = placedModule("a.obj", 0x100);
    a.contents = {{1, 0x10, {0xA1, 0xA2}}, {0, 0x0000, {0x02, 0x01, 0x10}}};
    Module lib = placedModule("lib", 0x100);
    lib.linked = false;
    lib.contents = {{1, 0, {0xEE}}};
    Errors errors;
    ASSERT_TRUE(writeHexFile({a, lib}, dir.path("p.hex"), errors));
    EXPECT_TRUE(errors.empty());
    // Records come by address, not in the order of contents. The first one sums to 0x16, so its
    // checksum is 0x100 - 0x16 = 0xEA.
    EXPECT_EQ(readText(dir.path("p.hex")), ":03000000020110EA\r\n:02011000A1A2AA\r\n:00000001FF\r\n");
    HexImage image = readHexWithSrecCat(dir.path("p.hex"));
    EXPECT_TRUE(image.ok);
    EXPECT_EQ(image.warnings, "");
    ASSERT_EQ(image.bytes.size(), 0x112u);
    // The library's 0xEE would lie here if modules that are not linked were written.
    EXPECT_EQ(image.bytes[0x100], 0x00);
    EXPECT_EQ(image.bytes[0x110], 0xA1);
}

TEST(Output, OverlappingCodeIsReported)
{
    TempDir dir;
    Module a = placedModule("a.obj", 0);
    a.contents = {{0, 0x10, {1, 2, 3}}};
    Module b = placedModule("b.obj", 0);
    b.contents = {{0, 0x11, {4}}};
    Errors errors;
    // An overlap is reported but does not stop the write: module a covers 0x10 to 0x12 and b puts
    // a byte at 0x11.
    EXPECT_TRUE(writeHexFile({a, b}, dir.path("p.hex"), errors));
    EXPECT_EQ(errors, std::vector<std::string>{"Overlapping code at 0x0011 in module \"b.obj\""});
}
