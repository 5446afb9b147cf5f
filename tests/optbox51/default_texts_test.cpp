/*
 * Checks the calls that hand out the default option texts to a buffer, a string, a file, or a
 * string and a file together. Memory gets line feeds while the file gets CR LF. Requests without a
 * target, with too small a buffer or with a file that cannot be written return 0 and leave the
 * caller's data alone.
 */
#include "optbox51/optbox51.h"

#include "optbox_test_support.h"

#include <cstring>

using DefaultsTest = OptboxTest;

TEST_F(DefaultsTest, DefaultTextsByteForByteThroughBufferStringAndFile)
{
    const struct {
        // Both calls share one name; the member's type picks the overload.
        int (*toBuffer)(const char *, char *, std::size_t);
        int (*toString)(const char *, std::string *);
        std::string expected;
    } tools[] = {
        {GetDefaultTovan51v1Properties, GetDefaultTovan51v1Properties, asmDefault()},
        {GetDefaultFenn51v1Properties, GetDefaultFenn51v1Properties, cDefault()},
    };
    for (const auto &tool : tools) {
        char buffer[4096];
        ASSERT_EQ(tool.toBuffer(nullptr, buffer, sizeof buffer), 1);
        EXPECT_EQ(std::string(buffer), tool.expected);

        std::string text;
        ASSERT_EQ(tool.toString(nullptr, &text), 1);
        EXPECT_EQ(text, tool.expected);

        // A file written as text holds CR LF; an old file is replaced.
        fs::path file = root_ / "options.txt";
        // Longer than the new text, so leftovers would show if the file were overwritten without
        // being cut.
        writeBytes(file, std::string(5000, 'x'));
        ASSERT_EQ(tool.toBuffer(file.c_str(), nullptr, 0), 1);
        EXPECT_EQ(readBytes(file), withCrLf(tool.expected));

        // Both at once.
        fs::remove(file);
        text.clear();
        ASSERT_EQ(tool.toString(file.c_str(), &text), 1);
        EXPECT_EQ(text, tool.expected);
        EXPECT_EQ(readBytes(file), withCrLf(tool.expected));
    }
}

TEST_F(DefaultsTest, DefaultTextsRefuseWhatTheyCannotDo)
{
    EXPECT_EQ(GetDefaultFenn51v1Properties(nullptr, nullptr), 0);
    EXPECT_EQ(GetDefaultTovan51v1Properties(nullptr, nullptr, 4096), 0);

    // One byte short of the text and its end: the buffer stays as it was.
    std::string expected = cDefault();
    // Room for the text, its end mark and one spare byte, which must still hold "#" after the call
    // that fits.
    std::vector<char> buffer(expected.size() + 2, '#');
    EXPECT_EQ(GetDefaultFenn51v1Properties(nullptr, buffer.data(), expected.size()), 0);
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), '#'), static_cast<long>(buffer.size()));
    EXPECT_EQ(GetDefaultFenn51v1Properties(nullptr, buffer.data(), expected.size() + 1), 1);
    EXPECT_EQ(std::string(buffer.data()), expected);
    EXPECT_EQ(buffer.back(), '#');

    fs::path unwritable = root_ / "missing-folder" / "options.txt";
    std::string text = "kept";
    EXPECT_EQ(GetDefaultTovan51v1Properties(unwritable.c_str(), &text), 0);
    EXPECT_EQ(text, "kept");
    // A missing folder is not created on the way to failing.
    EXPECT_FALSE(fs::exists(unwritable.parent_path()));
}
