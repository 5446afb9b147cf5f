// Readers of outside input in the platform layer stay linear in its size.
#include "platform/profile_file.h"
#include "platform/textfile.h"

#include "tests/support/scaling.h"

#include <string>

// A namespace of its own: test files may be compiled together.
namespace platform_scaling {

using suite_test::ScalingCase;

// A profile file of n sections of three entries, each looked up as a
// reader does: every section by name, every entry of it by name.
std::function<void()> profileSections(std::size_t n)
{
    std::string text;
    for (std::size_t i = 0; i < n; ++i)
        text += "[Section." + std::to_string(i) + "]\r\nFirst=1\r\nSecond=2\r\nThird=3\r\n";
    return [text, n] {
        const platform::ProfileFile file = platform::ProfileFile::parse(text);
        std::size_t found = 0;
        for (std::size_t i = 0; file.hasSection("section." + std::to_string(i)); ++i)
            found += file.value("SECTION." + std::to_string(i), "third").has_value();
        EXPECT_EQ(found, n);
    };
}

// One section of n entries, each looked up by name.
std::function<void()> profileEntries(std::size_t n)
{
    std::string text = "[Keywords]\r\n";
    for (std::size_t i = 0; i < n; ++i)
        text += "Word" + std::to_string(i) + "=Colour" + std::to_string(i % 7) + "\r\n";
    return [text, n] {
        const platform::ProfileFile file = platform::ProfileFile::parse(text);
        std::size_t found = 0;
        for (const std::string &key : file.keys("keywords"))
            found += file.value("KEYWORDS", key).has_value();
        EXPECT_EQ(found, n);
    };
}

// One line of n bytes.
std::function<void()> longLine(std::size_t n)
{
    const std::string text = "[S]\r\nkey=" + std::string(n, 'x') + "\r\n";
    return [text] { EXPECT_TRUE(platform::ProfileFile::parse(text).hasSection("s")); };
}

// Lines by the reader every text reader uses: n short lines.
std::function<void()> manyLines(std::size_t n)
{
    std::string text;
    for (std::size_t i = 0; i < n; ++i)
        text += i % 3 == 0 ? "line\r\n" : i % 3 == 1 ? "line\n" : "line\r";
    return [text, n] { EXPECT_EQ(platform::splitLines(text).size(), n); };
}

const ScalingCase kCases[] = {
    {"profile_sections", 100, profileSections},
    {"profile_entries", 200, profileEntries},
    {"profile_long_line", 20000, longLine},
    {"text_lines", 5000, manyLines},
};

}  // namespace platform_scaling

SUITE_SCALING_TESTS(Platform, platform_scaling::kCases);
