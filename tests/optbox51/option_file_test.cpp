/*
 * Checks reading and writing of option files. Reading turns CR LF and lone CR into line feeds and
 * refuses files that are missing, too long or contain a zero byte. Writing turns line feeds into
 * CR LF, replaces the old contents and keeps the file's permissions.
 */
#include "optbox_test_support.h"
#include "option_file.h"

#include <sys/stat.h>

using namespace optbox51;

using OptionFileTest = OptboxTest;

TEST_F(OptionFileTest, AnyLineEndsAreReadAsLineFeeds)
{
    const std::pair<std::string, std::string> cases[] = {
        {"A int 1\r\nB int 2\r\n", "A int 1\nB int 2\n"},
        {"A int 1\nB int 2", "A int 1\nB int 2"},
        {"A int 1\rB int 2\r", "A int 1\nB int 2\n"},
        {"", ""},
    };
    fs::path file = root_ / "o.txt";
    for (const auto &[bytes, text] : cases) {
        writeBytes(file, bytes);
        auto read = readOptionFile(file);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, text);
    }
}

TEST_F(OptionFileTest, FilesAnOptionStringCannotHoldAreRefused)
{
    fs::path file = root_ / "o.txt";
    // 4095 characters once CR LF is read as LF: accepted.
    std::string bytes;
    // Each line is 62 characters and a line feed, so 65 lines make 65 * 63 = 4095. On disk they
    // take 4160 bytes, which shows that the limit applies after conversion.
    for (int i = 0; i < 65; ++i)
        bytes += std::string(62, 'k') + "\r\n";
    writeBytes(file, bytes);
    auto read = readOptionFile(file);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->size(), 4095u);

    writeBytes(file, bytes + "x");
    EXPECT_FALSE(readOptionFile(file).has_value());
    // The explicit length of 17 keeps the zero byte and what follows it in the string.
    writeBytes(file, std::string("A int 1\n\0B int 2\n", 17));
    EXPECT_FALSE(readOptionFile(file).has_value());
    EXPECT_FALSE(readOptionFile((root_ / "missing.txt").string()).has_value());
}

TEST_F(OptionFileTest, WritingReplacesTheFileWholeAndKeepsItsPermissions)
{
    fs::path file = root_ / "o.txt";
    writeBytes(file, "old contents that are longer than the new ones\n");
    // A mode unlike the usual default, so a newly made file that did not take it over would be
    // noticed.
    chmod(file.c_str(), 0640);
    ASSERT_TRUE(writeOptionFile(file.string(), "A int 1\nB int 2\n"));
    EXPECT_EQ(readBytes(file), "A int 1\r\nB int 2\r\n");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A failed write leaves nothing behind.
    EXPECT_FALSE(writeOptionFile((root_ / "missing" / "o.txt").string(), "A int 1\n"));
    EXPECT_FALSE(writeOptionFile((root_ / "Include").string(), "A int 1\n"));
    EXPECT_TRUE(fs::is_directory(root_ / "Include"));
    // Counting the entries reveals a temporary file left by either failed write.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator(root_))
        ++entries;
    EXPECT_EQ(entries, 2u);  // Include and o.txt
}
