/*
 * Checks how source text is cut into terminals and which values come with them. Most cases go
 * through scan, which collects tokens up to the end of the text and compares them with a list. The
 * rest drive a Scanner directly, because they look at line numbers, the fatal state or the uncut
 * token text. A scanner that has returned T_END must be reset and its input rewound before it is
 * used again, as a further request is itself a fatal condition.
 */
#include "keyword_table.h"
#include "scanner.h"
#include "terminals.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace tovan51v2;

namespace {

// A terminal as the parser sees it: code plus the value fields it sets.
struct Tok {
    int terminal;
    int value = 0;
    int type = 0;
    std::string text;
    bool operator==(const Tok &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Tok &t)
{
    return out << "{" << t.terminal << " v=" << t.value << " t=" << t.type << " '" << t.text << "'}";
}

// Copies only the fields that count for a terminal and leaves the others at zero, so a value left
// over from an earlier token cannot upset a comparison.
std::vector<Tok> scan(const std::string &source)
{
    TextInput input(source);
    Scanner scanner(&input);
    std::vector<Tok> out;
    // Stops at the first T_END, since asking once more would set EndSeenTwice.
    for (int t; (t = scanner.ScanToken()) != T_END;) {
        const TokenValue &v = scanner.value();
        switch (t) {
        case T_NUMBER: out.push_back({t, v.value, v.type, ""}); break;
        case T_REG: out.push_back({t, v.value, 0, ""}); break;
        case T_NAME:
        case T_BITSEL: out.push_back({t, 0, 0, v.text}); break;
        case T_STRING: out.push_back({t, 0, 0, v.string}); break;
        default: out.push_back({t, 0, 0, ""});
        }
    }
    // A fatal condition also returns T_END; without this check a scan cut short would look like a
    // normal end.
    EXPECT_EQ(scanner.fatal(), ScannerFatal::None) << source;
    return out;
}

// Type 2 goes with numbers that fit in 16 bits. Larger ones are expected with 0x200 and their low
// 16 bits: 65536 gives 0 and 123456 gives 0xE240.
Tok num(int v, int type = 2) { return {T_NUMBER, v, type, ""}; }
Tok name(const std::string &s) { return {T_NAME, 0, 0, s}; }
Tok bitsel(const std::string &s) { return {T_BITSEL, 0, 0, s}; }
Tok reg(int n) { return {T_REG, n, 0, ""}; }
Tok str(const std::string &s) { return {T_STRING, 0, 0, s}; }
// Single characters use their own character code as the terminal, hence calls such as t(',').
Tok t(int terminal) { return {terminal, 0, 0, ""}; }

struct ScanCase {
    // Ends at the first NUL, which is why the NUL byte has a test of its own.
    const char *source;
    std::vector<Tok> expected;
};

}  // namespace

TEST(RasmScanner, TerminalsOfTexts)
{
    // The longest match wins: 1bh is hexadecimal 1B, not binary 1 followed by a name, and xdata is
    // the keyword although x followed by da would read as a number. Hexadecimal needs a leading
    // digit or x, so FFh is a name. A decimal byte forms no bit selector, so 32.3 falls into three
    // tokens while 20h.3 stays one.
    const ScanCase cases[] = {
        {"MOV a,#10h", {t(T_MOV), t(T_A), t(','), t('#'), num(16)}},
        {"0FFH x0FF 0x0ff 0X0Ff 255", {num(255), num(255), num(255), num(255), num(255)}},
        {"FFh ABh", {name("FFh"), name("ABh")}},
        {"12x", {num(12), name("x")}},
        {"123456", {num(123456 & 0xFFFF, 0x200)}},
        {"65535 65536 10000h 0FFFFh", {num(0xFFFF), num(0, 0x200), num(0, 0x200), num(0xFFFF)}},
        {"r7 R0 r8 R9 r10", {reg(7), reg(0), name("r8"), name("R9"), name("r10")}},
        {"r7.1", {bitsel("r7.1")}},
        {"'''", {num(39)}},
        {"''", {t('\''), t('\'')}},
        {"'A' ';'", {num(65), num(';')}},
        {"101b 0b 1B 12b", {num(5), num(0), num(1), num(12), name("b")}},
        {"1bh 09h 17o", {num(0x1B), num(9), num(17), name("o")}},
        {"xad xdata xch x1F", {num(0xAD), t(T_XDATA), t(T_XCH), num(0x1F)}},
        {"0x", {num(0), name("x")}},
        {"ACC.7 20h.3 0x20.3 101b.2 FLAGS.0 32.3",
         {bitsel("ACC.7"), bitsel("20h.3"), bitsel("0x20.3"), bitsel("101b.2"), bitsel("FLAGS.0"), num(32), t('.'),
          num(3)}},
        {"ACC. 7", {name("ACC"), t('.'), num(7)}},
        {"\"ab;c\" \"\"", {str("ab;c"), str("")}},
        {"\"open\nx", {t('"'), name("open"), name("x")}},
        {"== >= <= != && || << >> > < ! =",
         {t(T_EQ), t(T_GE), t(T_LE), t(T_NE), t(T_AND), t(T_OR), t(T_SHL_OP), t(T_SHR_OP), t('>'), t('<'), t('!'),
          t('=')}},
        {"@A+DPTR $ ~ % ^ ?", {t('@'), t(T_A), t('+'), t(T_DPTR), t('$'), t('~'), t('%'), t('^'), t('?')}},
        {"MoV MOV mov eXtErN import Extrn export PUBLIC",
         {t(T_MOV), t(T_MOV), t(T_MOV), t(T_EXTRN), t(T_EXTRN), t(T_EXTRN), t(T_PUBLIC), t(T_PUBLIC)}},
        {"MOVX A,@DPTR ; comment, \"not a string\nNOP", {t(T_MOVX), t(T_A), t(','), t('@'), t(T_DPTR), t(T_NOP)}},
        {"_x1 a_b", {name("_x1"), name("a_b")}},
    };
    for (const ScanCase &c : cases)
        EXPECT_EQ(scan(c.source), c.expected) << c.source;
}

TEST(RasmScanner, NulByteIsItsOwnTerminal)
{
    // The length is given because a string built from the bare literal would stop at the NUL.
    EXPECT_EQ(scan(std::string("nop\0nop", 7)), (std::vector<Tok>{t(T_NOP), t(T_NUL), t(T_NOP)}));
}

TEST(RasmScanner, CountsLinesOfEveryLineEnd)
{
    // Comments end at a CR LF, a lone CR or an LF alike.
    TextInput input("a\r\nb\rc\nd ; x\n\n e ; y\rf ; z\r\ng");
    Scanner scanner(&input);
    std::vector<int> lines;
    while (scanner.ScanToken() != T_END)
        lines.push_back(scanner.value().line);
    EXPECT_EQ(lines, (std::vector<int>{0, 1, 2, 3, 5, 6, 7}));
}

TEST(RasmScanner, KeywordTableHoldsEveryWord)
{
    // Adding or removing a keyword means changing this count too.
    EXPECT_EQ(KeywordTable.size(), 86u);
    for (const Keyword &k : KeywordTable) {
        std::string upper(k.text);
        // The cast matters because toupper is undefined for negative char values.
        for (char &c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(LookupKeyword(upper), k.terminal) << upper;
        EXPECT_EQ(LookupKeyword(k.text), k.terminal) << k.text;
    }
    // Words outside the table fall back to T_NAME; CALL is no mnemonic here, and the parser has to
    // reject it.
    EXPECT_EQ(LookupKeyword("call"), T_NAME);
    EXPECT_EQ(LookupKeyword(""), T_NAME);
    EXPECT_EQ(LookupKeyword("xseg1"), T_NAME);
}

// The name is cut to 63 characters but consumed whole, or the second token would be the remaining
// 37 letters instead of nop. Names that differ only after that point therefore yield the same
// text.
TEST(RasmScanner, LongNamesKeepSixtyThreeCharacters)
{
    const std::string longName(100, 'q');
    const auto toks = scan(longName + " nop");
    ASSERT_EQ(toks.size(), 2u);
    EXPECT_EQ(toks[0].text, std::string(63, 'q'));
    EXPECT_EQ(toks[1].terminal, T_NOP);
}

TEST(RasmScanner, TokenOfTheBufferSizeFitsAndOneMoreIsFatal)
{
    for (std::size_t length : {509u, 510u}) {
        const std::string token(length, 'n');
        // The blanks in front show that the limit applies to the token, not to its place in the
        // input.
        TextInput input(std::string(600, ' ') + token + " nop");
        Scanner scanner(&input);
        EXPECT_EQ(scanner.ScanToken(), T_NAME);
        // lastText holds the uncut token, while the name in value() is shortened.
        EXPECT_EQ(scanner.lastText().size(), length);
        EXPECT_EQ(scanner.ScanToken(), T_NOP);
        EXPECT_EQ(scanner.fatal(), ScannerFatal::None);
    }
    const char *kinds[] = {"n", "1", "\""};
    for (const char *kind : kinds) {
        // One start character plus 510 more makes 511, one above the longest token that fits. The
        // string is filled with x so that no early quote closes it.
        std::string token = std::string(kind) + std::string(510, kind[0] == '"' ? 'x' : kind[0]);
        if (kind[0] == '"')
            token += '"';
        TextInput input("nop " + token + " nop");
        Scanner scanner(&input);
        EXPECT_EQ(scanner.ScanToken(), T_NOP);
        testing::internal::CaptureStderr();
        EXPECT_EQ(scanner.ScanToken(), T_END) << kind;
        // Asking again after the overflow keeps returning T_END, and the first fatal reason stays
        // in place instead of turning into EndSeenTwice.
        EXPECT_EQ(scanner.ScanToken(), T_END) << kind;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(scanner.fatal(), ScannerFatal::BufferOverflow) << kind;
        EXPECT_NE(err.find("L0029"), std::string::npos);
    }
}

// Both runs are far longer than the token limit, so skipped text must not pile up in the token
// buffer.
TEST(RasmScanner, LongCommentsAndBlankRunsAreNoTokens)
{
    const std::string text = "nop ;" + std::string(3000, 'c') + "\n" + std::string(3000, ' ') + "ret";
    EXPECT_EQ(scan(text), (std::vector<Tok>{t(T_NOP), t(T_RET)}));
}

TEST(RasmScanner, EndSeenTwiceIsFatal)
{
    TextInput input("nop");
    Scanner scanner(&input);
    EXPECT_EQ(scanner.ScanToken(), T_NOP);
    EXPECT_EQ(scanner.ScanToken(), T_END);
    EXPECT_EQ(scanner.fatal(), ScannerFatal::None);
    testing::internal::CaptureStderr();
    EXPECT_EQ(scanner.ScanToken(), T_END);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("L0030"), std::string::npos);
    EXPECT_EQ(scanner.fatal(), ScannerFatal::EndSeenTwice);

    // Both calls are made before the second scan: one restores the scanner, the other takes the
    // input back to its start.
    scanner.ResetScanner();
    input.rewind();
    EXPECT_EQ(scanner.ScanToken(), T_NOP);
    EXPECT_EQ(scanner.fatal(), ScannerFatal::None);
}

TEST(RasmScanner, ReadFailureIsFatal)
{
    // Reading a folder as a file fails on the first read.
    std::FILE *file = std::fopen(std::filesystem::temp_directory_path().c_str(), "r");
    ASSERT_NE(file, nullptr);
    // The test opened the file and closes it itself, after the last scan.
    FileInput input(file);
    Scanner scanner(&input);
    testing::internal::CaptureStderr();
    EXPECT_EQ(scanner.ScanToken(), T_END);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("L0048"), std::string::npos);
    EXPECT_EQ(scanner.fatal(), ScannerFatal::ReadFailed);
    std::fclose(file);
}

TEST(RasmScanner, ReadsFilesInBlocksAcrossTokenBoundaries)
{
    // Tokens straddle the 512-byte reads.
    std::string text;
    // Lines are 19, 20 or 21 bytes long as the label number grows, so token positions shift
    // against the block borders. The text comes to 190 + 1800 + 6300 = 8290 bytes, more than
    // sixteen blocks.
    for (int i = 0; i < 400; ++i)
        text += "label" + std::to_string(i) + ": mov a,#0" + std::to_string(i % 10) + "h\n";
    std::FILE *file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fwrite(text.data(), 1, text.size(), file);
    // A stream that has just been written must be repositioned before it is read.
    std::rewind(file);
    FileInput input(file);
    Scanner scanner(&input);
    int names = 0, numbers = 0, lastLine = 0;
    for (int tk; (tk = scanner.ScanToken()) != T_END;) {
        if (tk == T_NAME) {
            // The running count doubles as the expected label number, so a token split or lost at
            // a block border shows up at once. The operand a is a keyword and does not count as a
            // name.
            EXPECT_EQ(scanner.value().text, "label" + std::to_string(names));
            ++names;
        }
        if (tk == T_NUMBER) {
            EXPECT_EQ(scanner.value().value, numbers % 10);
            ++numbers;
        }
        lastLine = scanner.value().line;
    }
    EXPECT_EQ(names, 400);
    EXPECT_EQ(numbers, 400);
    // Lines start at 0, so the last of 400 is 399; the final line end yields no further token.
    EXPECT_EQ(lastLine, 399);
    std::fclose(file);
}
