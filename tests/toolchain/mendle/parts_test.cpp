// The pure parts of the preprocessor, each with its table of cases.

#include "scanner.h"
#include "source_text.h"
#include "token_node.h"

#include <gtest/gtest.h>

#include <vector>

namespace mendle_core {
namespace {

TEST(MendleSourceText, LineEndsAndTheLastLine)
{
    const struct {
        const char *raw;
        const char *text;
    } cases[] = {
        {"", ""},           {"a", "a\n"},       {"a\n", "a\n"}, {"a\r\nb", "a\nb\n"}, {"a\rb\r", "a\nb\n"},
        {"\r\r\n", "\n\n"}, {"a\n\n", "a\n\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SourceText::fromBytes(c.raw).view(), c.text) << c.raw;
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

std::vector<Scanned> scan(std::string_view text)
{
    NoMacros host;
    ScanSettings settings;
    settings.assemblyComments = true;
    ScanShared shared;
    Scanner scanner(text, "t", settings, shared, host);
    std::vector<Scanned> tokens;
    for (Token token = scanner.next(); token.kind != TokenKind::EndOfFile; token = scanner.next())
        tokens.push_back({token.kind, std::string(token.text)});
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
        // Plain text after a line's first token comes as one run.
        {"#include <a\n", {{K::Char, "#"}, {K::Char, "include <a"}, {K::Newline, "\n"}}},
        {"x #ifdef A\n", {{K::Name, "x"}, {K::Char, " #ifdef A"}, {K::Newline, "\n"}}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(scan(c.line), c.tokens) << c.line;
}

}  // namespace
}  // namespace mendle_core
