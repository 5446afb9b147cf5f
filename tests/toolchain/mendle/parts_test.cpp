// The pure parts of the preprocessor, each with its table of cases.

#include "macro_table.h"
#include "scanner.h"
#include "scratch_dir.h"
#include "source_text.h"
#include "token_node.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace mendle_core {
namespace {

// The whole text, taken in pieces of at most `piece` bytes.
std::string textOf(SourceText &source, std::size_t piece)
{
    std::string text, buffer(piece, '\0');
    while (std::size_t got = source.take(buffer.data(), piece))
        text.append(buffer.data(), got);
    return text;
}

// Held in memory or read from a file, in pieces of any size (a CR LF pair
// split between two), the text is the same and as long as said before.
TEST(MendleSourceText, LineEndsAndTheLastLine)
{
    const struct {
        const char *raw;
        const char *text;
    } cases[] = {
        {"", ""},
        {"a", "a\n"},
        {"a\n", "a\n"},
        {"a\r\nb", "a\nb\n"},
        {"a\rb\r", "a\nb\n"},
        {"\r\r\n", "\n\n"},
        {"a\n\n", "a\n\n"},
        {"\r\n\r\nab\r\r", "\n\nab\n\n"},
    };
    ScratchDir dir;
    for (const auto &c : cases) {
        const std::string path = dir.write("source.asm", c.raw);
        for (std::size_t piece : {1, 2, 3, 64}) {
            SourceText memory = SourceText::fromBytes(c.raw);
            std::optional<SourceText> file = SourceText::read(path);
            ASSERT_TRUE(file);
            for (SourceText *source : {&memory, &*file}) {
                EXPECT_EQ(source->size(), std::string_view(c.text).size()) << c.raw;
                EXPECT_EQ(textOf(*source, piece), c.text) << c.raw << " in pieces of " << piece;
            }
        }
    }
    EXPECT_FALSE(SourceText::read(dir / "missing.asm"));
    EXPECT_FALSE(SourceText::read(dir.path().string()));
}

NodeList leaves(NodeArena &nodes, const std::vector<const char *> &texts)
{
    NodeList list;
    for (const char *text : texts)
        nodes.append(list, nodes.leaf(text));
    return list;
}

TEST(MendleTokenNode, RenderJoinsWordsWithOneBlank)
{
    const struct {
        std::vector<const char *> leaves;
        const char *text;
    } cases[] = {
        {{"a", "+", "b"}, "a+b"},
        {{"mov", "a", ",", "b"}, "mov a,b"},
        {{"x", "y"}, "x y"},
        {{"_1", "2_"}, "_1 2_"},
        {{"x", "", "y"}, "x y"},
        {{" ", "x", " "}, " x "},
        {{}, ""},
    };
    for (const auto &c : cases) {
        NodeArena nodes;
        EXPECT_EQ(render(nodes, leaves(nodes, c.leaves)), c.text);
    }

    NodeArena nodes;
    NodeIndex call = nodes.call("f");
    const std::vector<std::vector<const char *>> groups = {{"a", "b"}, {}, {" ", "c"}};
    for (const auto &group : groups) {
        NodeIndex made = nodes.group();
        nodes[made].arguments = leaves(nodes, group);
        nodes.appendArgument(call, made);
    }
    NodeList list = leaves(nodes, {"g"});
    nodes.append(list, call);
    EXPECT_EQ(render(nodes, list), "g f(a b,, c)");
}

MacroRecord macro(const std::string &name, std::vector<const char *> body)
{
    MacroRecord record;
    record.name = name;
    for (const char *text : body)
        record.nodes.append(record.body, record.nodes.leaf(text));
    return record;
}

// Names defined and removed in any order are found exactly while defined,
// however many share the table's first probes.
TEST(MendleMacroTable, FindsWhatIsDefined)
{
    MacroTable table;
    std::set<std::string> defined;
    auto check = [&] {
        for (int i = 0; i < 400; ++i) {
            const std::string name = "M" + std::to_string(i);
            EXPECT_EQ(table.find(name) != nullptr, defined.count(name) == 1) << name;
            if (const MacroRecord *found = table.find(name)) {
                EXPECT_EQ(found->name, name);
            }
        }
    };
    for (int i = 0; i < 300; ++i) {
        const std::string name = "M" + std::to_string(i);
        ASSERT_EQ(table.finish(macro(name, {"x"})), MacroTable::Finish::Stored);
        defined.insert(name);
    }
    check();
    for (int i = 0; i < 300; i += 3) {
        table.remove("M" + std::to_string(i));
        defined.erase("M" + std::to_string(i));
    }
    check();
    for (int i = 0; i < 400; i += 2) {
        const std::string name = "M" + std::to_string(i);
        if (defined.count(name) == 0 && table.finish(macro(name, {"y"})) == MacroTable::Finish::Stored)
            defined.insert(name);
    }
    check();
}

// A macro of no parameters needs no expansion while its body names no
// macro; defining or removing one of its names changes that.
TEST(MendleMacroTable, PlainTextFollowsTheDefinitions)
{
    MacroTable table;
    ASSERT_EQ(table.finish(macro("A", {"mov", "a", ",", "B"})), MacroTable::Finish::Stored);
    MacroRecord withParameter = macro("F", {"p"});
    withParameter.parameters = {"p"};
    ASSERT_EQ(table.finish(std::move(withParameter)), MacroTable::Finish::Stored);
    const MacroRecord &a = *table.find("A");
    ASSERT_TRUE(table.plainText(a));
    EXPECT_EQ(*table.plainText(a), "mov a,B");
    EXPECT_FALSE(table.plainText(*table.find("F")));
    ASSERT_EQ(table.finish(macro("B", {"1"})), MacroTable::Finish::Stored);
    EXPECT_FALSE(table.plainText(a));
    table.remove("B");
    EXPECT_TRUE(table.plainText(a));
}

class NoMacros : public ScannerHost {
public:
    int macroParameters(std::string_view) const override { return -1; }
    void scanError(const Scanner &, int, std::optional<std::string_view>, std::string_view) override {}
    void continuationInDefinition(int) override {}
};

struct Scanned {
    TokenKind kind;
    std::string text;
    bool operator==(const Scanned &) const = default;
};

// The tokens of a text, read a window of that many bytes at a time; with
// release, the text before each token may go once the one before is copied.
std::vector<Scanned> scan(std::string_view text, std::size_t window = Scanner::kWindow, bool release = false)
{
    NoMacros host;
    ScanSettings settings;
    settings.assemblyComments = true;
    ScanShared shared;
    SourceText source = SourceText::fromBytes(std::string(text));
    Scanner scanner(source, "t", settings, shared, host, window);
    std::vector<Scanned> tokens;
    for (;;) {
        if (release)
            scanner.release();
        const Token token = scanner.next();
        if (token.kind == TokenKind::EndOfFile || token.kind == TokenKind::Fatal)
            break;
        tokens.push_back({token.kind, std::string(token.text)});
    }
    return tokens;
}

// Directive lines: the token each gives and its text, which error lines
// show.
TEST(MendleScanner, DirectiveTokens)
{
    using K = TokenKind;
    const struct {
        const char *line;
        std::vector<Scanned> tokens;
    } cases[] = {
        {"#ifdef A\n", {{K::Ifdef, "A\n"}}},
        {"\t #ifndef  B1 x\n", {{K::Ifndef, "B1"}, {K::Name, "x"}, {K::Newline, "\n"}}},
        {"#elseif C\t\n", {{K::Elseif, "C"}, {K::Newline, "\n"}}},
        {"#undefine D\n", {{K::Undefine, "D\n"}}},
        {"#define E\n", {{K::DefineEmpty, "E\n"}}},
        {"#define E 1\n", {{K::Define, "E"}, {K::Name, "1"}, {K::EndOfDefinition, "\n"}}},
        {" #define F(a,b) a\n",
         {{K::DefineWithParameters, " #define F(a,b) "}, {K::Name, "a"}, {K::EndOfDefinition, "\n"}}},
        {"#else\n", {{K::Else, "#else\n"}}},
        {" #endif ;x\n", {{K::Endif, " #endif "}, {K::Comment, ";x\n"}}},
        {"#include \"a b\" x\n", {{K::Include, "\"a b\""}, {K::Char, " x"}, {K::Newline, "\n"}}},
        {"#include\t<c:\\d>\n", {{K::Include, "<c:\\d>"}, {K::Newline, "\n"}}},
        // Plain text comes as one run, but for a '#' that began no directive.
        {"#include <a\n", {{K::Char, "#"}, {K::Char, "include <a"}, {K::Newline, "\n"}}},
        {"x #ifdef A\n", {{K::Char, "x #ifdef A"}, {K::Newline, "\n"}}},
        {"  #ifdef\n", {{K::Char, "  #ifdef"}, {K::Newline, "\n"}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(scan(c.line), c.tokens) << c.line;
}

// Wherever the reads fall, and whether or not the text read so far is let
// go, the tokens are the same: lines longer than the window, a directive or
// a comment cut by a read, a last line without its end.
TEST(MendleScanner, TokensDoNotDependOnTheWindow)
{
    std::string text = "#define LONG_NAME_OF_A_MACRO(a,b) a+b ; sum\n"
                       "start:\tmov a,#\"text; not a comment\" ; a comment that runs past the window\n"
                       "\t#ifdef X\r\n  call(1,(2,3)) \\\n  more\r#endif\n"
                       "'x' \"open\n";
    for (int word = 0; word < 60; ++word)
        text += " w" + std::to_string(word);
    text += "\nlast";
    const std::vector<Scanned> whole = scan(text);
    ASSERT_FALSE(whole.empty());
    for (std::size_t window : {1, 2, 5, 16, 77}) {
        EXPECT_EQ(scan(text, window), whole) << "window " << window;
        EXPECT_EQ(scan(text, window, true), whole) << "window " << window << ", released";
    }
}

}  // namespace
}  // namespace mendle_core
