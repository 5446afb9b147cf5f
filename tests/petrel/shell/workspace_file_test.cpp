// The text workspace: what is written and what is read back.
#include "petrel/shell/workspace_file.h"

#include <gtest/gtest.h>

#include <ostream>

namespace petrel {

// Edges are printed in the order of the file, top first, so a failure can be compared with a
// Window line directly. The bars keep fields apart when a path holds commas.
void PrintTo(const WindowEntry &e, std::ostream *out)
{
    *out << e.kind << "|" << e.title << "|" << e.path << "|" << e.rect.top << "," << e.rect.left << "," << e.rect.bottom
         << "," << e.rect.right;
}

namespace {

TEST(PetrelWorkspaceFile, WritesProjectProcessorAndOneLinePerWindow)
{
    // Rectangles in the code are left, top, right, bottom, but the file has top, left, bottom,
    // right: {0, 400, 600, 520} is written as 400,0,520,600. An empty path still takes its place,
    // which gives the two commas after Output1.
    const std::vector<WindowEntry> windows = {
        {"8051", "blink.a51", "/w/blink.a51", {0, 0, 600, 400}},
        {"Output", "Output1", "", {0, 400, 600, 520}},
    };
    EXPECT_EQ(FormatWorkspace("/w/blink.p51", 2, windows),
              "Project=/w/blink.p51\r\n"
              "ProcessorType=2\r\n"
              "Window=8051,blink.a51,/w/blink.a51,0,0,400,600\r\n"
              "Window=Output,Output1,,400,0,520,600\r\n");
    // With no project open the Project line is still written, with an empty value.
    EXPECT_EQ(FormatWorkspace("", 1, {}), "Project=\r\nProcessorType=1\r\n");
}

TEST(PetrelWorkspaceFile, RoundTrip)
{
    const std::vector<WindowEntry> windows = {
        {"8051", "a.a51", "/w/a.a51", {10, 20, 610, 420}},
        {"8051", "b.a51", "/w/b, c/b.a51", {-5, -6, 100, 200}},  // a comma in the path
        {"Register", "Register1", "", {700, 0, 900, 300}},
        {"Watch", "Watch1", "", {0, 0, 0, 0}},
    };
    const std::vector<WorkspaceLine> lines = ParseWorkspace(FormatWorkspace("/w/p, q.p51", 3, windows));
    // Two header lines and four windows make six, so window i is found at lines[i + 2]. std::get
    // throws if a line was read as another type, which fails the test too.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(std::get<ProjectLine>(lines[0]).path, "/w/p, q.p51");
    EXPECT_EQ(std::get<ProcessorTypeLine>(lines[1]).type, 3);
    for (std::size_t i = 0; i < windows.size(); ++i)
        EXPECT_EQ(std::get<WindowEntry>(lines[i + 2]), windows[i]);
}

TEST(PetrelWorkspaceFile, TitlesLoseTheirCommas)
{
    // Commas are dropped from the title but kept in the path, so the title does not come back as
    // it was while path and rectangle do.
    const WindowEntry entry{"8051", "a, b,c", "/w/x,y.a51", {1, 2, 3, 4}};
    const std::string line = FormatWindowEntry(entry);
    EXPECT_EQ(line, "8051,a bc,/w/x,y.a51,2,1,4,3\r\n");
    // ParseWindowEntry takes the value without its line end, so the trailing "\r\n" is cut off
    // first.
    const std::optional<WindowEntry> read = ParseWindowEntry(line.substr(0, line.size() - 2));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->title, "a bc");
    EXPECT_EQ(read->path, "/w/x,y.a51");
    EXPECT_EQ(read->rect, entry.rect);
}

TEST(PetrelWorkspaceFile, ReadsWhatItCanOfOddLines)
{
    struct Case {
        const char *value;
        WindowEntry expected;
    };
    // A bad number does not shift the ones after it: in 1,2,x,4 the x makes bottom 0 and right is
    // still 4, hence {2, 1, 4, 0}.
    const Case cases[] = {
        // Missing or empty numbers count as 0.
        {"Output,Output1,,10,20", {"Output", "Output1", "", {20, 10, 0, 0}}},
        {"Output,Output1,,,,,", {"Output", "Output1", "", {0, 0, 0, 0}}},
        {"Output,Output1", {"Output", "Output1", "", {0, 0, 0, 0}}},
        {"Port", {"Port", "", "", {0, 0, 0, 0}}},
        {"8051,t,/w/a.a51,1,2,x,4", {"8051", "t", "/w/a.a51", {2, 1, 4, 0}}},
        // An unknown kind is read; the program skips it.
        {"Scope,Scope1,,1,2,3,4", {"Scope", "Scope1", "", {2, 1, 4, 3}}},
    };
    for (const Case &c : cases) {
        const std::optional<WindowEntry> read = ParseWindowEntry(c.value);
        ASSERT_TRUE(read.has_value()) << c.value;
        EXPECT_EQ(*read, c.expected) << c.value;
    }
    // The kind is the one field a window cannot do without: an empty one rejects the entry even
    // when all the rest is valid.
    EXPECT_FALSE(ParseWindowEntry("").has_value());
    EXPECT_FALSE(ParseWindowEntry(",title,/w/a.a51,1,2,3,4").has_value());
}

TEST(PetrelWorkspaceFile, KeysAreExactAndLongLinesGoOnAsTheNextLine)
{
    // 511 characters: the first 510 are one line, the last one the next.
    std::string longPath(511 - std::string("Project=").size(), 'p');
    // The first five lines yield nothing: a lower-case key, a blank before the equals sign, no
    // equals sign, an unknown key and a window without a kind. An empty ProcessorType still
    // counts, as 0. The end checks a bare line feed and a last line with no line end.
    const std::string text = "project=/lower\r\n"
                             "Project =/blank\r\n"
                             "no equals sign\r\n"
                             "Unknown=1\r\n"
                             "Window=,no kind,,1,2,3,4\r\n"
                             "ProcessorType=\r\n"
                             "Project=" +
        longPath +
        "\r\n"
        "Window=Watch,Watch1,,1,2,3,4\n"
        "Project=/lf/only";
    const std::vector<WorkspaceLine> lines = ParseWorkspace(text);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(std::get<ProcessorTypeLine>(lines[0]).type, 0);
    // "Project=" takes 8 of the 510 characters, so 502 of the 503 in the path remain. The leftover
    // "p" is a line without an equals sign and is dropped.
    EXPECT_EQ(std::get<ProjectLine>(lines[1]).path, longPath.substr(0, longPath.size() - 1));
    EXPECT_EQ(std::get<WindowEntry>(lines[2]).kind, "Watch");
    EXPECT_EQ(std::get<ProjectLine>(lines[3]).path, "/lf/only");
}

}  // namespace
}  // namespace petrel
