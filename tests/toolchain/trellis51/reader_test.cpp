/*
 * Checks how object modules and libraries are read into Modules, and which error text each kind of
 * damage gives. Most tests build the bytes with OmfBuilder and pass them through take, which needs
 * no file on disk; the last ones write files to a TempDir and go through readInputs, to test
 * paths, duplicates and the size limit. A broken module is dropped whole, while a module with too
 * many entries is kept without the surplus.
 */
#include "omf_builder.h"
#include "reader.h"

#include <gtest/gtest.h>

using namespace trellis;
using namespace trellis::testing;

namespace {

// The smallest useful module: one code segment whose three bytes are all filled, and a public at
// its start. Names derive from the module's, so several can be joined in one file without a clash.
Bytes simpleModule(const std::string &name)
{
    return OmfBuilder(name)
        .segments({seg(1, omf51::Code, omf51::Unit, 3, "CODE_" + name)})
        .publics({pub(name + "_entry", 1, 0)})
        .content(1, 0, {0x22, 0x22, 0x22})
        .bytes();
}

struct Taken {
    Modules modules;
    Errors errors;
};

// The path f.obj is only a label that comes back in Module::path and in the error texts. Lowered
// limits let a test overflow a table with a few entries.
Taken take(const Bytes &file, ReadLimits limits = {})
{
    Taken t;
    takeFileBytes(file, file.size(), "f.obj", limits, t.modules, t.errors);
    return t;
}

}  // namespace

TEST(Reader, ParsesEveryRecordOfAModule)
{
    // The fixup follows the content record it patches and aims at offset 1, the two address bytes
    // after the 0x12 of an LCALL. The lines follow the scope record that names their source file.
    const Bytes file =
        OmfBuilder("m.xsf")
            .segments({seg(1, omf51::Code, omf51::Unit, 4, "PROG"), seg(2, omf51::Data, omf51::Unit, 2, "VARS")})
            .publics({pub("start", 1, 0)})
            .externals({ext(0, "func")})
            .content(1, 0, {0x12, 0x00, 0x00, 0x22})
            .fixups({{1, omf51::RefWord, omf51::IdExternal, 0, 0}})
            .scope("m.asm")
            .lines({{1, 0, 3}, {1, 3, 4}})
            .raw(*omf51::RecordBuilder(omf51::ScopeDefinition).byte(3).name("m.asm").record())
            .bytes();
    Taken t = take(file);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    ASSERT_TRUE(t.errors.empty()) << t.errors.front();
    ASSERT_EQ(t.modules.size(), 1u);
    const Module &m = t.modules[0];
    EXPECT_EQ(m.name, "m.xsf");
    EXPECT_EQ(m.path, "f.obj");
    EXPECT_TRUE(m.linked);
    EXPECT_TRUE(m.read);
    ASSERT_EQ(m.segments.size(), 2u);
    EXPECT_EQ(m.segments[1].name, "VARS");
    EXPECT_EQ(m.segments[1].type(), omf51::Data);
    ASSERT_EQ(m.contents.size(), 1u);
    EXPECT_EQ(m.contents[0].data, (Bytes{0x12, 0x00, 0x00, 0x22}));
    ASSERT_EQ(m.fixups.size(), 1u);
    // A fixup keeps the index of the content record before it, here the first.
    EXPECT_EQ(m.fixups[0].content, 0u);
    ASSERT_EQ(m.debugLines.size(), 2u);
    // A debug line holds an index into scopes rather than the file name itself.
    EXPECT_EQ(m.scopes[m.debugLines[1].scope], "m.asm");
    EXPECT_EQ(m.debugLines[1].line, 4);
}

TEST(Reader, ObjectsAndLibraries)
{
    const Bytes a = simpleModule("A"), b = simpleModule("B");
    Taken object = take(concat({a, b}));
    ASSERT_EQ(object.modules.size(), 2u);
    EXPECT_TRUE(object.errors.empty());
    // Modules of an object file are linked from the start; those of a library are read in full but
    // not yet marked as linked.
    EXPECT_TRUE(object.modules[0].linked && object.modules[1].linked);
    EXPECT_EQ(object.modules[1].name, "B");

    Taken lib = take(library({a, b}));
    ASSERT_EQ(lib.modules.size(), 2u);
    EXPECT_TRUE(lib.errors.empty());
    EXPECT_FALSE(lib.modules[0].linked || lib.modules[1].linked);
    EXPECT_TRUE(lib.modules[0].read && lib.modules[1].read);
}

TEST(Reader, BrokenModulesGiveTheTextOfTheirPart)
{
    // This record is sound in itself; what makes it bad in the case below is that no content comes
    // before it.
    const Bytes fixupRecord = *omf51::RecordBuilder(omf51::Fixup).word(0).byte(0).byte(1).byte(1).word(0).record();
    Bytes noEnd = simpleModule("A");
    // Cutting the last ten bytes leaves the module without a whole end record.
    noEnd.resize(noEnd.size() - 10);
    struct Case {
        const char *what;
        Bytes file;
        // An empty text means that the module must be read without an error.
        std::string error;
        std::size_t modulesKept;
    };
    // The text depends on the part where reading fails: header, definitions, data or end. In the
    // header case the four bytes sum to 0x100, so the checksum holds and only the name is lacking;
    // the module B after it is still read, which is why one module is kept. The end name is
    // compared without regard to case.
    const Case cases[] = {
        {"end names another module", OmfBuilder("A").segments({}).endName("B").bytes(),
         "Missing or bad Module End Record in file : \"f.obj\"", 0},
        {"end name in another case is the same", OmfBuilder("abc").segments({}).endName("ABC").bytes(), "", 1},
        {"fixup before any content", OmfBuilder("A").segments({}).raw(fixupRecord).bytes(),
         "Missing or bad Data/Debug Record in file : \"f.obj\"", 0},
        {"segment entry cut short",
         OmfBuilder("A").raw(*omf51::RecordBuilder(omf51::SegmentDefinitions).byte(1).byte(0).record()).bytes(),
         "Missing or bad Definitions Record in file : \"f.obj\"", 0},
        {"header without its name", concat({{0x02, 0x00, 0x01, 0xFD}, simpleModule("B")}),
         "Missing or bad Module Header Record in file : \"f.obj\"", 1},
        {"content of a segment the module lacks", OmfBuilder("A").segments({}).content(3, 0, {1}).bytes(),
         "Missing or bad Data/Debug Record in file : \"f.obj\"", 0},
        {"no end record", noEnd, "Missing or bad Module End Record in file : \"f.obj\"", 0},
    };
    for (const auto &c : cases) {
        Taken t = take(c.file);
        if (c.error.empty()) {
            EXPECT_TRUE(t.errors.empty()) << c.what;
        } else {
            ASSERT_EQ(t.errors.size(), 1u) << c.what;
            EXPECT_EQ(t.errors[0], c.error) << c.what;
        }
        EXPECT_EQ(t.modules.size(), c.modulesKept) << c.what;
    }
}

TEST(Reader, FileNeitherObjectNorLibraryIsReported)
{
    // Such a file was once skipped without a word.
    Bytes file = simpleModule("A");
    // Overwrites the type of the first record, so the file opens with neither a module header nor
    // a library header.
    file[0] = 0x03;
    Taken t = take(file);
    EXPECT_TRUE(t.modules.empty());
    ASSERT_EQ(t.errors.size(), 1u);
    EXPECT_EQ(t.errors[0], "Not an object module or library in file : \"f.obj\"");
}

TEST(Reader, UnreadableBytesAfterTheLastModuleAreReported)
{
    // The stray record is reported as a bad header, because a new module is expected there, and
    // module A stays.
    Taken t = take(concat({simpleModule("A"), {0x77, 0x00, 0x01, 0x00}}));
    EXPECT_EQ(t.modules.size(), 1u);
    ASSERT_EQ(t.errors.size(), 1u);
    EXPECT_EQ(t.errors[0], "Missing or bad Module Header Record in file : \"f.obj\"");
}

TEST(Reader, EntriesPastALimitAreReported)
{
    ReadLimits small;
    // The module below has one entry more than each limit allows: three against 2, and two fixups
    // and two debug lines against 1.
    small.segments = small.publics = small.externals = small.contents = 2;
    small.fixups = 1;
    small.debugLines = 1;
    const Bytes file = OmfBuilder("A")
                           .segments({seg(1, 0, 1, 1, "S1"), seg(2, 0, 1, 1, "S2"), seg(3, 0, 1, 1, "S3")})
                           .publics({pub("p1", 1, 0), pub("p2", 1, 0), pub("p3", 1, 0)})
                           .externals({ext(0, "e1"), ext(1, "e2"), ext(2, "e3")})
                           .content(1, 0, {1, 2})
                           .fixups({{0, 0, 1, 1, 0}, {1, 0, 1, 1, 0}})
                           .content(2, 0, {1})
                           .content(0, 0x100, {1})
                           .lines({{0, 0, 1}, {0, 1, 2}})
                           .bytes();
    Taken t = take(file, small);
    ASSERT_EQ(t.modules.size(), 1u);
    // One error for each full table, in the order in which the records overflow them: the second
    // fixup comes before the third content record, so its error does too.
    const std::vector<std::string> expected{
        "Too many segments in file : \"f.obj\"",        "Too many publics in file : \"f.obj\"",
        "Too many externals in file : \"f.obj\"",       "Too many fixups in file : \"f.obj\"",
        "Too many content records in file : \"f.obj\"", "Too many debug items in file : \"f.obj\"",
    };
    EXPECT_EQ(t.errors, expected);
    EXPECT_EQ(t.modules[0].segments.size(), 2u);
    EXPECT_EQ(t.modules[0].fixups.size(), 1u);
}

TEST(Reader, ModulesPastTheTableAreReported)
{
    ReadLimits small;
    small.modules = 2;
    // The third module is refused and the first two stay. The text names 256 even with the limit
    // lowered to 2.
    Taken t = take(concat({simpleModule("A"), simpleModule("B"), simpleModule("C")}), small);
    EXPECT_EQ(t.modules.size(), 2u);
    EXPECT_EQ(t.errors, std::vector<std::string>{"More than 256 modules in file : \"f.obj\""});
}

TEST(Reader, FilesOfTheList)
{
    TempDir dir;
    const std::string a = dir.write("a.obj", simpleModule("A"));
    const std::string b = dir.write("b.obj", simpleModule("B"));
    const std::string three = dir.write("three.obj", {0x02, 0x00, 0x00});
    struct Case {
        const char *what;
        std::vector<std::string> paths;
        // Whether readInputs went through its list; it is false once a file cannot be opened.
        bool completed;
        std::size_t modules;
        std::vector<std::string> errors;
    };
    // An empty path ends the list without an error, so b is not read and the call still succeeds.
    // A file that cannot be opened also stops the reading, but as a failure, and the module
    // already taken from a stays. A file of three bytes counts as one that cannot be opened.
    const Case cases[] = {
        {"two files", {a, b}, true, 2, {}},
        {"same path twice taken once", {a, b, a}, true, 2, {}},
        {"empty entry ends the list", {a, "", b}, true, 1, {}},
        {"missing file ends the link",
         {a, dir.path("none.obj"), b},
         false,
         1,
         {"Cannot open file \"" + dir.path("none.obj") + "\""}},
        {"three bytes cannot be opened", {three}, false, 0, {"Cannot open file \"" + three + "\""}},
        {"a folder cannot be opened", {dir.path("")}, false, 0, {"Cannot open file \"" + dir.path("") + "\""}},
    };
    for (const auto &c : cases) {
        Modules modules;
        Errors errors;
        EXPECT_EQ(readInputs(c.paths, {}, modules, errors), c.completed) << c.what;
        EXPECT_EQ(modules.size(), c.modules) << c.what;
        EXPECT_EQ(errors, c.errors) << c.what;
    }
}

// The file on disk is Mixed.OBJ and the list asks for mixed.obj.
TEST(Reader, FileNamesIgnoreCaseWhenTheExactNameIsMissing)
{
    TempDir dir;
    dir.write("Mixed.OBJ", simpleModule("A"));
    Modules modules;
    Errors errors;
    EXPECT_TRUE(readInputs({dir.path("mixed.obj")}, {}, modules, errors));
    EXPECT_EQ(modules.size(), 1u);
}

TEST(Reader, OnlyTheFirst64KOfAFileAreSeen)
{
    TempDir dir;
    // The contents alone make 0xF000 + 0x1000 = 0x10000 bytes, so with the records around them the
    // file passes 64K and the cut falls inside the second content.
    Bytes big = OmfBuilder("BIG")
                    .segments({seg(1, omf51::Code, omf51::Unit, 0xF000, "BIG")})
                    .content(1, 0, Bytes(0xF000, 0x00))
                    .content(0, 0, Bytes(0x1000, 0x00))
                    .bytes();
    ASSERT_GT(big.size(), MaxFileBytes);
    const std::string path = dir.write("big.obj", big);
    Modules modules;
    Errors errors;
    // Too many bytes and a broken module are errors in the list, but the file could be opened, so
    // the call returns true.
    EXPECT_TRUE(readInputs({path}, {}, modules, errors));
    EXPECT_TRUE(modules.empty());
    const std::vector<std::string> expected{"More than 65536 bytes in file : \"" + path + "\"",
                                            "Missing or bad Data/Debug Record in file : \"" + path + "\""};
    EXPECT_EQ(errors, expected);
}
