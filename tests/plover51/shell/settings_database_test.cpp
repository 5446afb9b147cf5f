/*
 * Pins the settings database to exact bytes and checks what a load does with a file that is older,
 * cut, damaged or not a plain file. One byte image, Golden, ties the tests together: the writer
 * must produce it from Lists, the reader must get the same values out of it, and several bad
 * inputs are made by cutting it or changing one byte. The load tests install a scripted prompter
 * before the call, so that a message to the user can be counted and read.
 */
#include "plover51/shell/settings_database.h"

#include "platform/prompter.h"
#include "plover51/debug/record_version.h"

#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace plover51;
using suite_test::ScratchDir;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The views carry their own length, so zero bytes inside a piece are kept. Golden splits literals
// such as "\x05" "count" because a hex escape swallows the hex digits that follow it: in
// "\x05count" the c would become part of the number.
Bytes concat(std::initializer_list<std::string_view> parts)
{
    Bytes all;
    for (std::string_view p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

using namespace std::string_view_literals;

// Version 411, one breakpoint, one word watch, "asm" and "c".
const Bytes Golden = concat({
    "\x9B\x01\x00\x00"sv,
    "\x01\x00"sv,
    "\xFF\xFF\x00\x00\x0B\x00"
    "CBreakpoint"sv,
    "\x9B\x01\x00\x00"sv,
    "\x0A/w/a/m.asm"sv,
    "\x05\x00\x00\x00"sv,
    "\x01\x00"sv,
    "\xFF\xFF\x00\x00\x06\x00"
    "MEMVAL"sv,
    "\x9B\x01\x00\x00"sv,
    "\x05"
    "count"sv,
    "\x00"sv,
    "\x30\x00"sv,          // address
    "\x00\x00"sv,          // bit address
    "\x01\x00\x00\x00"sv,  // width: two bytes
    "\xFF\xFF\xFF\xFF"sv,  // no bit
    "\x02\x00\x00\x00"sv,  // internal data
    "\x03"
    "asm"sv,
    "\x01"
    "c"sv,
});

// The objects that Golden spells out in bytes. A change to a value here needs the same change
// there, and the other way round.
struct Lists {
    BreakpointList breakpoints;
    WatchList watches;
    Lists()
    {
        breakpoints.push_back(std::make_unique<CBreakpoint>("/w/a/m.asm", 5));
        // 0x30 is the address, -1 stands for no bit (four FF bytes in Golden) and the last 1 is
        // the width code for two bytes.
        watches.push_back(std::make_unique<MEMVAL>(nullptr, IDataSpace, "count", 0x30, "", -1, 0, 1));
    }
};

}  // namespace

TEST(SettingsDatabase, GoldenBytes)
{
    Lists lists;
    EXPECT_EQ(writeSettingsDatabase(lists.breakpoints, lists.watches, "asm", "c"), Golden);
}

TEST(SettingsDatabase, ReadsBackWhatItWrites)
{
    // Reads Golden and not fresh writer output; with GoldenBytes holding the writer to the same
    // image, the two tests together prove the round trip.
    const SettingsDatabaseContent content = readSettingsDatabase(Golden, nullptr);
    EXPECT_EQ(content.version, 411u);
    ASSERT_EQ(content.breakpoints.size(), 1u);
    EXPECT_EQ(content.breakpoints[0]->file(), "/w/a/m.asm");
    EXPECT_EQ(content.breakpoints[0]->line(), 5);
    ASSERT_EQ(content.watches.size(), 1u);
    EXPECT_EQ(content.watches[0]->name(), "count");
    EXPECT_EQ(content.watches[0]->width(), 1);
    EXPECT_EQ(content.asmOptions, "asm");
    EXPECT_EQ(content.cOptions, "c");
}

TEST(SettingsDatabase, OlderFilesGiveWhatTheyHold)
{
    // The size must not exceed Golden's, since the end iterator is not checked.
    const auto prefix = [](std::size_t size) { return Bytes(Golden.begin(), Golden.begin() + size); };
    // The option strings are the tail of the image, each a length byte and its letters: 4 bytes
    // for "asm" and 2 for "c".
    const std::size_t withoutStrings = Golden.size() - 4 - 2;
    struct Case {
        const char *name;
        Bytes bytes;
        std::size_t breakpoints;
        std::optional<std::string> asmOptions, cOptions;
    };
    // Two zero length bytes in place of the strings: the reader is expected to report them as
    // absent, just as when the file ends before them.
    Bytes emptyStrings = prefix(withoutStrings);
    emptyStrings.insert(emptyStrings.end(), {0, 0});
    Bytes version410 = Golden;
    // The version is stored low byte first, so 9B 01 is 411 and 9A 01 is 410.
    version410[0] = 0x9A;
    const Case cases[] = {
        {"version 410: nothing after the version is read", version410, 0, {}, {}},
        {"version 410 alone", Bytes{0x9A, 0x01, 0, 0}, 0, {}, {}},
        {"no option strings", prefix(withoutStrings), 1, {}, {}},
        {"only the assembler string", prefix(withoutStrings + 4), 1, "asm", {}},
        {"two empty strings", emptyStrings, 1, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SettingsDatabaseContent content = readSettingsDatabase(c.bytes, nullptr);
        EXPECT_EQ(content.breakpoints.size(), c.breakpoints);
        // The image holds one breakpoint and one watch, so a single expected count serves both
        // lists.
        EXPECT_EQ(content.watches.size(), c.breakpoints);
        EXPECT_EQ(content.asmOptions, c.asmOptions);
        EXPECT_EQ(content.cOptions, c.cOptions);
    }
}

TEST(SettingsDatabaseFile, AMissingFileIsAFirstStart)
{
    suite_test::ScratchDir scratch;
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped(prompter);
    const DatabaseFileLoad load = loadSettingsDatabaseFile(scratch / "Plover51.zdb", nullptr);
    EXPECT_EQ(load.status, DatabaseFileStatus::Missing);
    // A missing file must not bother the user with a message.
    EXPECT_TRUE(prompter.asked().empty());
}

TEST(SettingsDatabaseFile, ADamagedFileIsReportedAndSetAside)
{
    Bytes cut = Golden;
    // The strings take the last six bytes, so dropping three leaves a length byte of 3 with only
    // two letters behind it.
    cut.resize(Golden.size() - 3);  // inside the C string
    Bytes badTag = Golden;
    // Offset 6 follows the 4-byte version and the 2-byte count. The tag FF FF that announces a new
    // class becomes 12 FF, which refers to a class not seen before.
    badTag[6] = 0x12;  // the class tag of the breakpoint list
    Bytes badRecord = Golden;
    // 6 bytes of version and count, 6 of tag, schema and name length, then the 11 letters of
    // CBreakpoint: offset 23 is the low byte of the record's own version. Unlike a whole file of
    // version 410, which loads as empty, this counts as damage.
    badRecord[6 + 6 + 11] = 0x9A;  // the breakpoint record says 410
    const struct {
        const char *name;
        Bytes bytes;
        const char *problem;
    } cases[] = {
        {"truncated", cut, "the archive ends inside a string"},
        {"damaged tag", badTag, "an unknown class index"},
        {"record of version 410", badRecord, "it holds a CBreakpoint record of version 410"},
        {"version only, cut", Bytes{0x9B, 0x01}, "the archive ends inside a double word"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        suite_test::ScratchDir scratch;
        platform::ScriptedPrompter prompter;
        platform::ScopedPrompter scoped(prompter);
        const std::string path = scratch / "Plover51.zdb";
        suite_test::ScratchDir::writeFile(path, std::string(c.bytes.begin(), c.bytes.end()));

        const DatabaseFileLoad load = loadSettingsDatabaseFile(path, nullptr);
        EXPECT_EQ(load.status, DatabaseFileStatus::SetAside);
        // The truncated case breaks off after its breakpoint was complete, so this also shows that
        // no half-read content is handed out.
        EXPECT_TRUE(load.content.breakpoints.empty());
        EXPECT_FALSE(std::filesystem::exists(path));
        // Setting aside must keep the bytes exactly, so that the user still has what was there.
        EXPECT_EQ(suite_test::fileBytes(path + ".bad"), std::string(c.bytes.begin(), c.bytes.end()));
        ASSERT_EQ(prompter.asked().size(), 1u);
        EXPECT_EQ(prompter.asked()[0].caption, "PLOVER Warning");
        EXPECT_NE(prompter.asked()[0].text.find(c.problem), std::string::npos) << prompter.asked()[0].text;
        EXPECT_NE(prompter.asked()[0].text.find(path + ".bad"), std::string::npos);
    }
}

TEST(SettingsDatabaseFile, AnEarlierCopySetAsideIsNeverReplaced)
{
    suite_test::ScratchDir scratch;
    platform::ScriptedPrompter prompter;
    platform::ScopedPrompter scoped(prompter);
    const std::string path = scratch / "Plover51.zdb";
    suite_test::ScratchDir::writeFile(path + ".bad", "first");
    suite_test::ScratchDir::writeFile(path + ".bad-2", "second");
    // Two bytes are too few for the 4-byte version, which is the shortest way to make a damaged
    // file.
    suite_test::ScratchDir::writeFile(path, "\x9B\x01");

    EXPECT_EQ(loadSettingsDatabaseFile(path, nullptr).status, DatabaseFileStatus::SetAside);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(suite_test::fileBytes(path + ".bad"), "first");
    EXPECT_EQ(suite_test::fileBytes(path + ".bad-2"), "second");
    // Names are tried in the order .bad, .bad-2, .bad-3, and the first free one is taken.
    EXPECT_EQ(suite_test::fileBytes(path + ".bad-3"), "\x9B\x01");
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_NE(prompter.asked()[0].text.find("renamed to\r\n" + path + ".bad-3\r\n"), std::string::npos)
        << prompter.asked()[0].text;
}

TEST(SettingsDatabaseFile, AFolderAFifoOrALinkFoundThereStaysWhereItIs)
{
    namespace fs = std::filesystem;
    // What stands at the path decides the outcome: a link to a plain file has its content copied,
    // while the other kinds are left without a copy.
    enum class Kind { Folder, Fifo, LinkToDamagedFile, LinkToFolder };
    const struct {
        const char *name;
        Kind kind;
        const char *said;
    } cases[] = {
        {"folder", Kind::Folder, "It is left as it is"},
        {"FIFO", Kind::Fifo, "It is left as it is"},
        {"link to a damaged file", Kind::LinkToDamagedFile, "It has been copied to\r\n"},
        {"link to a folder", Kind::LinkToFolder, "It is left as it is"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        suite_test::ScratchDir scratch;
        platform::ScriptedPrompter prompter;
        platform::ScopedPrompter scoped(prompter);
        const std::string path = scratch / "Plover51.zdb";
        switch (c.kind) {
        case Kind::Folder: fs::create_directory(path); break;
        // Opening a FIFO for reading normally waits for a writer, and there is none here, so a
        // load that simply opened the path would hang the test.
        case Kind::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
        case Kind::LinkToDamagedFile:
            suite_test::ScratchDir::writeFile(scratch / "real.zdb", "\x9B\x01");
            // The relative target is resolved from the link's own folder, so it means the real.zdb
            // written just above.
            fs::create_symlink("real.zdb", path);
            break;
        case Kind::LinkToFolder:
            fs::create_directory(scratch / "real");
            fs::create_symlink("real", path);
            break;
        }
        // symlink_status does not follow links, so for the two link cases this records the link
        // itself and the later comparison notices if it was replaced by its target's kind.
        const fs::file_type type = fs::symlink_status(path).type();

        // The status is SetAside even where nothing could be moved; only the message tells the
        // cases apart.
        EXPECT_EQ(loadSettingsDatabaseFile(path, nullptr).status, DatabaseFileStatus::SetAside);
        EXPECT_EQ(fs::symlink_status(path).type(), type);
        EXPECT_FALSE(fs::exists(scratch / "real.bad"));
        if (c.kind == Kind::LinkToDamagedFile) {
            EXPECT_EQ(suite_test::fileBytes(scratch / "real.zdb"), "\x9B\x01");
            EXPECT_EQ(suite_test::fileBytes(path + ".bad"), "\x9B\x01");
            // The copy must hold the content itself; a second link would still depend on real.zdb.
            EXPECT_FALSE(fs::is_symlink(path + ".bad"));
        } else {
            // Asked through symlink_status so that a dangling link under the .bad name would count
            // as present too.
            EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".bad")));
        }
        ASSERT_EQ(prompter.asked().size(), 1u);
        EXPECT_NE(prompter.asked()[0].text.find(c.said), std::string::npos) << prompter.asked()[0].text;
    }
}

TEST(SettingsDatabaseFile, ASaveReplacesTheFileWholeAndKeepsItsMode)
{
    suite_test::ScratchDir scratch;
    const std::string path = scratch / "Plover51.zdb";
    suite_test::ScratchDir::writeFile(path, "old");
    ::chmod(path.c_str(), 0600);
    Lists lists;
    ASSERT_TRUE(saveSettingsDatabaseFile(path, lists.breakpoints, lists.watches, "asm", "c"));
    EXPECT_EQ(suite_test::fileBytes(path), std::string(Golden.begin(), Golden.end()));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask keeps the nine permission bits. A replacement created with the common mode 0644
    // would fail here.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // One entry means that no temporary file is left beside the database.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), {}), 1);

    // A folder that does not exist makes the save return false.
    EXPECT_FALSE(saveSettingsDatabaseFile(scratch / "missing/Plover51.zdb", lists.breakpoints, lists.watches, "", ""));
}
