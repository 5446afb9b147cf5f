/*
 * Checks how a project is read from and written to its binary file, with byte strings built by
 * hand as the reference. Small helpers turn numbers, texts and class tags into records, and the
 * records into one complete project that several tests load, damage, cut short or give other
 * option strings. A test writes such bytes to a scratch folder, opens them with a
 * CExecutableProject on the fixture's scripted host, then compares the lists in memory, the
 * messages and the bytes on disk.
 */
#include "project_fixture.h"

#include "plover51/project/stored_text.h"
#include "plover51/shell/file_kind.h"

#include "interfaces/optboxutil/property_string.h"

#include <gtest/gtest.h>

using namespace plover51;
using namespace plover51_test;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes le16(unsigned v) { return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}; }
Bytes le32(std::uint32_t v)
{
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 24)};
}
// The length is a single byte in front of the text, so 256 characters would wrap to a length of 0.
// The texts used here stay below that: AsmOptions takes 74 bytes and COptions 94.
Bytes str(std::string_view s)
{
    Bytes b{static_cast<std::uint8_t>(s.size())};
    b.insert(b.end(), s.begin(), s.end());
    return b;
}
// Introduces a class at its first object: the marker FFFF, a 16-bit 0, a 16-bit name length and
// the name. Classes and objects share one running number. CModule is 1 and its three modules are 2
// to 4, so CBreakpoint is 5 with objects 6 and 7, which makes MEMVAL 8. A later object of a known
// class carries only 0x8000 plus the class number, hence 0x8001, 0x8005 and 0x8008 in
// GoldenRecords. Adding a record there shifts the numbers after it.
Bytes classTag(std::string_view name)
{
    Bytes b = {0xFF, 0xFF, 0x00, 0x00};
    const Bytes length = le16(static_cast<unsigned>(name.size()));
    b.insert(b.end(), length.begin(), length.end());
    b.insert(b.end(), name.begin(), name.end());
    return b;
}
Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes &p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes module411(std::string_view file, std::string_view description, std::uint32_t exclude, std::uint32_t language)
{
    return concat({str(file), str(description), le32(0), le32(exclude), le32(0), le32(language), le32(0)});
}
// Has the fields of module411 in the same order but with 16-bit numbers, so the layout has to be
// chosen from the file's version before a module is read.
Bytes module410(std::string_view file, std::uint32_t language)
{
    return concat({str(file), str(""), le16(0), le16(0), le16(0), le16(language), le16(0)});
}
// Breakpoints and watches repeat the version in their own first four bytes, apart from the one at
// the head of the file.
Bytes breakpoint(std::string_view file, std::uint32_t line) { return concat({le32(411), str(file), le32(line)}); }
Bytes watch(std::string_view name, std::string_view reg, unsigned address, unsigned bitAddress, int bit, int space)
{
    return concat({le32(411), str(name), str(reg), le16(address), le16(bitAddress), le32(0),
                   le32(static_cast<std::uint32_t>(bit)), le32(static_cast<std::uint32_t>(space))});
}

// These folders equal ScriptedHost::include, so a project with both strings opens without the
// include question.
const std::string AsmOptions = "AsmIncludeDirectory  str \"/opt/plover/Include\"\nProcessor            int 2\n";
const std::string COptions = "AsmIncludeDirectory  str \"/opt/plover/Include\"\n"
                             "CIncludeDirectory    str \"/opt/plover/Include\"\n";

// Everything up to the option strings of the golden file.
const Bytes GoldenRecords = concat({
    le32(411),
    le16(3),
    classTag("CModule"),
    module411("main.asm", "Entry \xE9", 0, 1),
    le16(0x8001),
    module411("src\\util.c", "", 0, 2),
    le16(0x8001),
    module411("..\\lib\\io.obj", "", 1, 3),
    le16(2),
    classTag("CBreakpoint"),
    breakpoint("C:\\p\\main.asm", 12),
    le16(0x8005),
    breakpoint("C:\\p\\src\\util.c", 40),
    le16(2),
    classTag("MEMVAL"),
    watch("counter", "", 0x30, 0, -1, IDataSpace),
    le16(0x8008),
    watch("P1.3", "P1", 0x90, 0x93, 3, SfrSpace),
});
// Must stay below the constants it joins, because objects like these are initialised from top to
// bottom within one source file.
const Bytes Golden = concat({GoldenRecords, str(AsmOptions), str(COptions)});

std::string key(const std::string &options, const char *name)
{
    std::string value;
    return _GetStrProperty(options, name, &value) ? value : "<missing>";
}

std::string asText(const Bytes &b) { return std::string(b.begin(), b.end()); }
Bytes fileOf(const std::string &path)
{
    const std::string text = suite_test::fileBytes(path).value_or("");
    return Bytes(text.begin(), text.end());
}

const char *const CorruptText = "Corrupt or obsolete project file !\r\nPlease keep the module files and\r\ndelete the "
                                "project file.\r\nThen, construct a new project using\r\nthe same module files.";

}  // namespace

TEST(ProjectFile, GoldenFileLoadsAndSavesBackByteForByte)
{
    ProjectFixture f;
    const std::string path = f.scratch.write("p/golden.zpr", asText(Golden));
    CExecutableProject project(f.host);
    ASSERT_TRUE(project.OnOpenDocument(path));
    EXPECT_TRUE(f.prompter.asked().empty());
    EXPECT_EQ(project.version(), 411u);

    ASSERT_EQ(project.modules().size(), 3u);
    // The file holds a one-byte code page and backslashes, the project UTF-8 and forward slashes.
    // The stored byte E9 therefore appears here as C3 A9.
    EXPECT_EQ(project.modules()[0]->record(), (ModuleRecord{"main.asm", "Entry \xC3\xA9", 0, 0, 0, 1, 0}));
    EXPECT_EQ(project.modules()[1]->GetFileName(), "src/util.c");
    EXPECT_EQ(project.modules()[2]->record(), (ModuleRecord{"../lib/io.obj", "", 0, 1, 0, 3, 0}));
    ASSERT_EQ(project.breakpoints().size(), 2u);
    EXPECT_EQ(project.breakpoints()[0]->file(), "C:/p/main.asm");
    EXPECT_EQ(project.breakpoints()[1]->line(), 40);
    ASSERT_EQ(project.watches().size(), 2u);
    EXPECT_EQ(project.watches()[1]->registerName(), "P1");
    EXPECT_EQ(project.asmOptions(), AsmOptions);
    EXPECT_EQ(f.host.tabs, std::vector<std::string>{path});

    EXPECT_EQ(project.Store(), Golden);
    ASSERT_TRUE(project.DoSave(path));
    EXPECT_EQ(fileOf(path), Golden);
    // Saving again keeps the lists in memory.
    ASSERT_TRUE(project.DoSave(path));
    EXPECT_EQ(project.breakpoints().size(), 2u);
    EXPECT_EQ(project.watches().size(), 2u);
}

TEST(ProjectFile, OlderLayoutLoadsAndIsSavedAsTheCurrentOne)
{
    ProjectFixture f;
    // Two modules, then zero breakpoints and zero watches. The bytes end before any option string,
    // so both strings have to come from the defaults.
    const Bytes old = concat({le32(410), le16(2), classTag("CModule"), module410("a.asm", 4), le16(0x8001),
                              module410("b.txt", 1), le16(0), le16(0)});
    const std::string path = f.scratch.write("old.zpr", asText(old));
    CExecutableProject project(f.host);
    ASSERT_TRUE(project.OnOpenDocument(path));
    EXPECT_EQ(project.version(), 0u);
    // A stored language is not trusted: the extension decides.
    EXPECT_EQ(project.modules()[0]->language(), AssemblyFileKind);
    EXPECT_EQ(project.modules()[1]->language(), TextFileKind);
    // The default strings name /default/inc, so finding the host's folder shows that it was put in
    // after the defaults were taken.
    EXPECT_EQ(key(project.cOptions(), "CIncludeDirectory"), "/opt/plover/Include");

    // No DoSave is called in this test: opening alone has already rewritten the file in the
    // current layout.
    const Bytes saved = fileOf(path);
    const ProjectFileContent again = readProjectFile(saved, true, nullptr);
    EXPECT_EQ(again.version, 411u);
    ASSERT_EQ(again.modules.size(), 2u);
    EXPECT_EQ(again.modules[1].fileName, "b.txt");
    EXPECT_EQ(again.asmOptions, project.asmOptions());
}

TEST(ProjectFile, RecordsOfAnotherVersionEmptyTheListsAndTheProjectStillOpens)
{
    ProjectFixture f;
    // The module is read in the older layout, but the breakpoint's own version is 410 instead of
    // the 411 that breakpoint() writes. Such a record costs the list and one message, not the
    // whole project.
    const Bytes old = concat({le32(410), le16(1), classTag("CModule"), module410("a.c", 2), le16(1),
                              classTag("CBreakpoint"), le32(410), str("a.c"), le32(3), le16(0)});
    const std::string path = f.scratch.write("old.zpr", asText(old));
    CExecutableProject project(f.host);
    ASSERT_TRUE(project.OnOpenDocument(path));
    EXPECT_EQ(project.modules().size(), 1u);
    EXPECT_TRUE(project.breakpoints().empty());
    ASSERT_EQ(f.prompter.messageTexts().size(), 1u);
    EXPECT_EQ(f.prompter.messageTexts()[0].substr(0, 34), "Some project parameters or modules");
}

TEST(ProjectFile, NewerOrDamagedFilesAreRefusedAndLeftUntouched)
{
    Bytes badClass = Golden;
    // Four bytes of version, two of module count and six of marker, zero and name length come
    // first, so index 12 is the first letter of the stored class name.
    badClass[12] = 'X';  // "CModule" becomes "CModXle"
    Bytes emptyElement = concat({le32(411), le16(1), le16(0)});
    // The name claims 200 bytes and only one follows, so a length has to be checked against what
    // is left before it is used.
    Bytes lengthPastEnd = concat({le32(411), le16(1), classTag("CModule"), Bytes{200, 'a'}});
    Bytes newer = Golden;
    // 411 is 0x019B, stored as 9B 01, so changing the first byte alone gives 412 and leaves the
    // rest a valid project.
    newer[0] = 0x9C;  // 412
    const struct {
        const char *name;
        Bytes bytes;
    } cases[] = {
        {"newer version", newer},
        {"another class", badClass},
        {"an empty element", emptyElement},
        {"a length past the end", lengthPastEnd},
        {"too short for a version", {0x9B, 0x01}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ProjectFixture f;
        const std::string path = f.scratch.write("p.zpr", asText(c.bytes));
        CExecutableProject project(f.host);
        EXPECT_FALSE(project.OnOpenDocument(path));
        EXPECT_EQ(f.prompter.messageTexts(), std::vector<std::string>{CorruptText});
        EXPECT_TRUE(f.host.tabs.empty());
        EXPECT_EQ(fileOf(path), c.bytes);
    }
}

TEST(ProjectFile, AFileCutAnywhereIsRefusedOrOpensWithWhatItHolds)
{
    // Tries each length from 0 to one byte short of the whole. Below GoldenRecords.size() a list
    // is incomplete and the open fails with the file as it was; from there on only option text can
    // be missing.
    for (std::size_t size = 0; size < Golden.size(); ++size) {
        SCOPED_TRACE(size);
        ProjectFixture f;
        const Bytes cut(Golden.begin(), Golden.begin() + static_cast<std::ptrdiff_t>(size));
        const std::string path = f.scratch.write("p/cut.zpr", asText(cut));
        CExecutableProject project(f.host);
        const bool opened = project.OnOpenDocument(path);
        if (size < GoldenRecords.size()) {
            EXPECT_FALSE(opened);
            EXPECT_EQ(fileOf(path), cut);
            continue;
        }
        // Ends after the watches or inside the strings: the lists stay and
        // a string missing gets the defaults.
        ASSERT_TRUE(opened);
        EXPECT_EQ(project.modules().size(), 3u);
        EXPECT_EQ(project.watches().size(), 2u);
        EXPECT_FALSE(project.asmOptions().empty());
        EXPECT_FALSE(project.cOptions().empty());
    }
}

TEST(StoredText, CodePageAndSeparatorsConvertBothWays)
{
    // Byte 80 is the euro sign in Windows code page 1252, and 81 has no character there, so it
    // passes through as the control character U+0081. Without that rule the round trip of all 256
    // byte values below could not succeed.
    EXPECT_EQ(StoredTextToUtf8("a\xE9\x80\x81\xFF"), "a\xC3\xA9\xE2\x82\xAC\xC2\x81\xC3\xBF");
    EXPECT_EQ(StoredPathToMemory("..\\lib\\io.obj"), "../lib/io.obj");
    EXPECT_EQ(MemoryPathToStored("../lib/\xC3\xA9.c"), std::optional<std::string>("..\\lib\\\xE9.c"));
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToStoredText(StoredTextToUtf8(all)), std::optional<std::string>(all));

    // In turn: a character outside the code page, a lead byte with nothing after it, an overlong
    // form of the slash, and half of a surrogate pair. The last three are not valid UTF-8.
    const char *const unstorable[] = {"\xE6\x97\xA5", "\xC3", "\xC0\xAF", "\xED\xA0\x80"};
    for (const char *text : unstorable)
        EXPECT_EQ(Utf8ToStoredText(text), std::nullopt) << text;
    // A backslash inside a name in memory would be read back as a separator, turning a\b.c into
    // a/b.c, so it is refused instead of stored.
    EXPECT_EQ(MemoryPathToStored("a\\b.c"), std::nullopt);
}

TEST(ProjectFile, ANameTheCodePageCannotHoldIsRefusedBeforeSaving)
{
    ProjectFixture f;
    const std::string path = f.scratch.write("p/golden.zpr", asText(Golden));
    CExecutableProject project(f.host);
    ASSERT_TRUE(project.OnOpenDocument(path));
    // Puts the name straight into the record, so the refusal has to come from DoSave, before it
    // touches the file.
    project.modules()[1]->record().fileName = "\xE6\x97\xA5.c";
    EXPECT_FALSE(project.DoSave(path));
    ASSERT_EQ(f.prompter.messageTexts().size(), 1u);
    EXPECT_NE(f.prompter.messageTexts()[0].find("\xE6\x97\xA5.c"), std::string::npos);
    EXPECT_EQ(fileOf(path), Golden);
}

TEST(ProjectFile, AFailedSaveIsReported)
{
    ProjectFixture f;
    f.scratch.write("file", "x");
    CExecutableProject project(f.host);
    EXPECT_FALSE(project.DoSave(f.scratch / "file/p.zpr"));
    ASSERT_EQ(f.prompter.asked().size(), 1u);
    EXPECT_EQ(f.prompter.asked()[0].icon, platform::IconKind::Error);
}

TEST(ProjectFile, IncludeDirectoryFlags)
{
    // Differs from the host's folder only in upper and lower case. The first case expects 0, so
    // folders are compared without regard to case.
    const std::string inc = "AsmIncludeDirectory  str \"/OPT/plover/include\"\n";
    const std::string other = "AsmIncludeDirectory  str \"/elsewhere\"\n";
    const std::string cBoth = inc + "CIncludeDirectory    str \"/opt/plover/Include\"\n";
    const std::string cOther = inc + "CIncludeDirectory    str \"/elsewhere\"\n";
    // The cases show the bits one by one: 1 is an empty C string and 8 an empty assembler string;
    // 0x10 is a wrong folder in the assembler string, 4 a wrong AsmIncludeDirectory and 2 a wrong
    // CIncludeDirectory in the C string; 0x40000000 is a missing workspace. An empty string sets
    // its own bit without the folder bits, so two empty ones give 1 | 8.
    const struct {
        std::string asmOptions, cOptions;
        bool noWorkspace;
        std::uint32_t flags;
    } cases[] = {
        {inc, cBoth, false, 0},
        {inc, cBoth, true, 0x40000000},
        {"", "", false, 1 | 8},
        {other, cBoth, false, 0x10},
        {inc, cOther, false, 2},
        {inc, other + "CIncludeDirectory    str \"/opt/plover/Include\"\n", false, 4},
        // Keys missing from both strings come from the defaults.
        {"Processor int 0\n", "Processor int 0\n", false, 2 | 4 | 0x10},
        {"", cBoth, false, 8},
    };
    for (const auto &c : cases) {
        ProjectFixture f;
        f.host.noWorkspace = c.noWorkspace;
        CExecutableProject project(f.host);
        project.asmOptions() = c.asmOptions;
        project.cOptions() = c.cOptions;
        EXPECT_EQ(project.CheckIncludeDirectories(), c.flags) << c.asmOptions << "|" << c.cOptions;
    }
}

TEST(ProjectFile, TheIncludeQuestionChangesOnlyTheIncludeKeysOnYes)
{
    for (const platform::Answer answer : {platform::Answer::No, platform::Answer::Yes}) {
        ProjectFixture f;
        const std::string asmOptions = "AsmIncludeDirectory  str \"/elsewhere\"\nProcessor            int 2\n";
        const Bytes bytes = concat({GoldenRecords, str(asmOptions), str(COptions)});
        const std::string path = f.scratch.write("p/p.zpr", asText(bytes));
        f.prompter.answer(answer);
        CExecutableProject project(f.host);
        ASSERT_TRUE(project.OnOpenDocument(path));
        ASSERT_EQ(f.prompter.asked().size(), 1u);
        EXPECT_EQ(f.prompter.asked()[0].buttons, platform::Buttons::YesNo);
        EXPECT_EQ(f.prompter.asked()[0].text.substr(0, 9 + path.size()), "Project [" + path);
        if (answer == platform::Answer::No) {
            EXPECT_EQ(fileOf(path), bytes);
            continue;
        }
        // The Processor line has to keep its 2; a fresh set of defaults would make it 0.
        EXPECT_EQ(project.asmOptions(),
                  "AsmIncludeDirectory  str \"/opt/plover/Include\"\nProcessor            int 2\n");
        EXPECT_EQ(readProjectFile(fileOf(path), true, nullptr).asmOptions, project.asmOptions());
    }
}

// Started without a workspace (a first start, a project brought from
// another machine): only the include folders become this installation's;
// the project's own options, such as debug information, stay.
TEST(ProjectFile, WithoutAWorkspaceOnlyTheIncludeFoldersChange)
{
    const std::string elsewhere = "AsmIncludeDirectory  str \"/elsewhere\"\n";
    const struct {
        const char *what;
        std::string asmOptions, cOptions;
    } cases[] = {
        {"include folders of another installation",
         elsewhere + "Processor            int 2\nGenerateDebugInfo    int 1\n",
         elsewhere + "CIncludeDirectory    str \"/elsewhere\"\n"},
        {"empty strings take the defaults", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ProjectFixture f;
        f.host.noWorkspace = true;
        const std::string path =
            f.scratch.write("p/p.zpr", asText(concat({GoldenRecords, str(c.asmOptions), str(c.cOptions)})));
        CExecutableProject project(f.host);
        ASSERT_TRUE(project.OnOpenDocument(path));
        // With a workspace, the foreign folders of the first case would raise the include
        // question, as in the test before. Here they are replaced without asking.
        EXPECT_TRUE(f.prompter.asked().empty());
        EXPECT_EQ(key(project.asmOptions(), "AsmIncludeDirectory"), "/opt/plover/Include");
        EXPECT_EQ(key(project.cOptions(), "CIncludeDirectory"), "/opt/plover/Include");
        EXPECT_EQ(key(project.cOptions(), "AsmIncludeDirectory"), "/opt/plover/Include");
        if (!c.asmOptions.empty()) {
            EXPECT_EQ(project.asmOptions(), "AsmIncludeDirectory  str \"/opt/plover/Include\"\n"
                                            "Processor            int 2\nGenerateDebugInfo    int 1\n");
            EXPECT_TRUE(project.IsDebugInfoEnabled());
        } else {
            EXPECT_NE(project.asmOptions().find("Processor             int 0"), std::string::npos);
        }
        EXPECT_EQ(readProjectFile(fileOf(path), true, nullptr).asmOptions, project.asmOptions());
    }
}

TEST(ProjectFile, OpeningAndClosingWriteTheFileOnlyWhenItsContentChanges)
{
    namespace fs = std::filesystem;
    const struct {
        const char *what;
        Bytes bytes;
        bool noWorkspace;
        bool writtenAtOpen;
    } cases[] = {
        {"a complete project", Golden, false, false},
        {"empty option strings, filled at open", concat({GoldenRecords, str(""), str("")}), false, true},
        {"without a workspace, its include folders already this installation's", Golden, true, false},
        {"without a workspace, include folders of another installation",
         concat({GoldenRecords, str("AsmIncludeDirectory  str \"/elsewhere\"\n"), str(COptions)}), true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ProjectFixture f;
        f.host.noWorkspace = c.noWorkspace;
        const std::string path = f.scratch.write("p/p.zpr", asText(c.bytes));
        // A time long past marks the file as it is; a write gives it today's.
        const auto mark = [&] {
            // The time is read back after it is set, because the file system may round it and the
            // comparisons below are exact.
            fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1000));
            return fs::last_write_time(path);
        };
        // Once its content changed at open, a second open writes nothing.
        for (const bool again : {false, true}) {
            SCOPED_TRACE(again ? "opened again" : "opened");
            const Bytes before = fileOf(path);
            auto marked = mark();
            // A new project for each opening, so the second one starts from the file and not from
            // strings already completed in memory.
            CExecutableProject project(f.host);
            ASSERT_TRUE(project.OnOpenDocument(path));
            EXPECT_EQ(fs::last_write_time(path) != marked, c.writtenAtOpen && !again);
            EXPECT_EQ(fileOf(path) != before, c.writtenAtOpen && !again);
            EXPECT_EQ(fileOf(path), project.Store());
            // Marked again because the opening may have written the file; from here on a changed
            // time can only come from CloseDocument.
            marked = mark();
            project.CloseDocument();
            EXPECT_EQ(fs::last_write_time(path), marked);
        }
    }
}
