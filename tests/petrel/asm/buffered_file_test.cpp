// The line reader under the sources: every line end, lines across the
// buffer's edge, and files that are not regular files.

#include "petrel/asm/buffered_file.h"

#include "assembler_fixture.h"

#include <sys/stat.h>

namespace petrel::testing {
namespace {

using Lines = std::vector<std::string>;

Lines readLines(const std::string &path)
{
    CBufferedFile file;
    Lines lines;
    if (!file.Open(path))
        return {"<not opened>"};
    for (std::string line; file.ReadLine(line);)
        lines.push_back(line);
    return lines;
}

struct LineCase {
    std::string text;
    Lines lines;
};

TEST(BufferedFile, LineEnds)
{
    ScratchFolder dir;
    const LineCase cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"", {}},
        {"\n", {""}},
        {std::string("ab\0cd\nef", 8), {"ab", "ef"}},  // a NUL ends the text
        {std::string(300, 'x') + "\n", {std::string(300, 'x')}},
        // The 65536th character ends a line's text.
        {std::string(70000, 'x') + "\ny", {std::string(CBufferedFile::kMaxLineLength, 'x'), "y"}},
    };
    for (const LineCase &c : cases) {
        dir.write("f.txt", c.text);
        EXPECT_EQ(readLines(dir.file("f.txt")), c.lines) << ::testing::PrintToString(c.text);
    }
}

// CR LF split by the edge of the 32 KB buffer is still one line end, and
// a line across the edge comes whole.
TEST(BufferedFile, LinesAcrossTheBufferEdge)
{
    ScratchFolder dir;
    const std::size_t edge = CBufferedFile::kBufferSize;
    std::string text(edge - 1, 'a');
    text += "\r\nb\r\n";
    text += std::string(edge, 'c') + "\n";
    dir.write("f.txt", text);
    EXPECT_EQ(readLines(dir.file("f.txt")), (Lines{std::string(edge - 1, 'a'), "b", std::string(edge, 'c')}));
}

TEST(BufferedFile, RewindAndBytes)
{
    ScratchFolder dir;
    dir.write("f.txt", "xy\nz");
    CBufferedFile file;
    ASSERT_TRUE(file.Open(dir.file("f.txt")));
    std::string line;
    EXPECT_TRUE(file.ReadLine(line));
    EXPECT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, "z");
    EXPECT_FALSE(file.ReadLine(line));
    EXPECT_TRUE(file.AtEnd());
    file.Rewind();
    EXPECT_EQ(file.NextByte(), 'x');
    EXPECT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, "y");
}

TEST(BufferedFile, OnlyRegularFilesOpen)
{
    ScratchFolder dir;
    ::mkfifo(dir.file("fifo").c_str(), 0600);
    CBufferedFile file;
    EXPECT_FALSE(file.Open(dir.file("fifo")));
    EXPECT_FALSE(file.Open(dir.path().string()));
    EXPECT_FALSE(file.Open(dir.file("missing")));
    EXPECT_FALSE(file.Open("/dev/zero"));
    EXPECT_TRUE(file.AtEnd());
    EXPECT_EQ(file.NextByte(), -1);
}

}  // namespace
}  // namespace petrel::testing
