// The rules of the TTY bar's settings and of the terminal's text.

#include "plover51/board/download_job.h"
#include "plover51/board/terminal_text.h"
#include "plover51/board/tty_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plover51 {
namespace {

TEST(TtySettingsTest, StoredValuesAreCheckedAtLoad)
{
    struct Case {
        int stored;
        int port;
        int divisor;
        int delay;
    };
    const Case cases[] = {
        {1, 1, 1, 1},  // 115200 is offered, so it stays
        {2, 2, 2, 2},      {4, 4, 4, 4},    {12, 2, 12, 12},
        {0, 2, 12, 0},     {5, 2, 5, 5},    {13, 2, 12, 13},  // no rate of the dialog divides 115200 by 13
        {96, 2, 96, 96},   {97, 2, 12, 97}, {100, 2, 12, 100},
        {101, 2, 12, 100}, {-3, 2, 12, 0},  {115200, 2, 12, 100},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(AcceptedPort(c.stored), c.port) << c.stored;
        EXPECT_EQ(AcceptedDivisor(c.stored), c.divisor) << c.stored;
        EXPECT_EQ(ClampDelay(c.stored), c.delay) << c.stored;
    }
}

TEST(TtySettingsTest, BaudComboAndDivisorsMatch)
{
    const std::pair<const char *, int> table[] = {
        {"115200", 1}, {"57600", 2}, {"38400", 3}, {"28800", 4}, {"23040", 5},
        {"19200", 6},  {"16457", 7}, {"14400", 8}, {"12800", 9}, {"11520", 10},
        {"10472", 11}, {"9600", 12}, {"4800", 24}, {"2400", 48}, {"1200", 96},
    };
    ASSERT_EQ(std::size(table), static_cast<std::size_t>(BaudChoices));
    for (int i = 0; i < BaudChoices; ++i) {
        EXPECT_EQ(BaudText(i), table[i].first);
        EXPECT_EQ(DivisorForBaudIndex(i), table[i].second);
        EXPECT_EQ(BaudIndexForDivisor(table[i].second), i);
    }
    EXPECT_EQ(DivisorForBaudIndex(-1), 12);
    EXPECT_EQ(BaudIndexForDivisor(13), 11);  // shown as 9600
    EXPECT_EQ(BaudIndexForDivisor(0), 11);
}

TEST(TtySettingsTest, LineAcknowledgeReadsBackAsTheDialogLeftIt)
{
    struct Case {
        bool on;
        int character;
    };
    const Case cases[] = {{true, 0}, {false, 0}, {true, 46}, {false, 46}, {true, 127}, {false, 127}, {false, 1}};
    for (const Case &c : cases) {
        const int stored = LineAckValue(c.on, c.character);
        EXPECT_EQ(LineAckOn(stored), c.on) << c.character;
        EXPECT_EQ(LineAckCharacter(stored), c.character) << c.character;
        if (!c.on) {
            EXPECT_LT(stored, 0) << "the link must wait for nothing";
        }
    }
    // The default offers '.' with the acknowledge off.
    EXPECT_FALSE(LineAckOn(DefaultLineAck));
    EXPECT_EQ(LineAckCharacter(DefaultLineAck), '.');
    // A hand-edited value out of range still opens the dialog on a character.
    EXPECT_FALSE(LineAckOn(300));
    EXPECT_EQ(LineAckCharacter(300), 300 % 128);
    EXPECT_EQ(LineAckCharacter(-2147483647 - 1), 0);
}

TEST(TtySettingsTest, ConnectionAndAckTexts)
{
    EXPECT_EQ(ConnectionText(true, 2, 12), "COM2  9600");
    EXPECT_EQ(ConnectionText(true, 1, 1), "COM1  115200");
    EXPECT_EQ(ConnectionText(true, 4, 96), "COM4  1200");
    EXPECT_EQ(ConnectionText(false, 2, 12), "Disconnected");
    EXPECT_EQ(DefaultDevice(1), "/dev/ttyS0");
    EXPECT_EQ(AckCharText(0), "0x00 (NUL)");
    EXPECT_EQ(AckCharText(13), "0x0D (CR)");
    EXPECT_EQ(AckCharText(32), "0x20 (SP)");
    EXPECT_EQ(AckCharText('.'), "0x2E (.)");
    EXPECT_EQ(AckCharText(127), "0x7F (DEL)");
}

TEST(TerminalTextTest, ReceivedBytesShowSafely)
{
    using namespace std::string_literals;
    const std::pair<std::string, std::string> cases[] = {
        {"hello", "hello"},
        {"a\0b"s, "ab"},             // a NUL never cuts the text
        {"\x1b[2J\a\x7f!", "[2J!"},   // escapes, bells and DEL are dropped
        {"\xE9\xFF", "\xC3\xA9\xC3\xBF"},  // Latin-1 bytes as characters
        {"\0\0\0"s, ""},
    };
    for (const auto &[bytes, shown] : cases) {
        TerminalLine line;
        const TerminalLine::Change change = line.Receive(bytes);
        EXPECT_EQ(change.keep, 0u);
        EXPECT_EQ(change.text, shown);
    }
}

// What the pane shows after the received pieces, as a terminal shows them.
TEST(TerminalTextTest, LineBreaksReturnsAndBackspacesMoveTheCursorAsATerminalDoes)
{
    const struct {
        std::vector<std::string> pieces;
        std::string shown;
    } cases[] = {
        {{"a\r\nb\r\n"}, "a\nb\n"},                 // CR LF is one line break
        {{"a\r", "\nb"}, "a\nb"},                      // also across two pieces
        {{"a\n\rb\n\n"}, "a\nb\n\n"},                // LF CR too; LF LF is an empty line
        {{"Loading 10%\r", "Loading 100%\r\n"}, "Loading 100%\n"},
        {{"abcdef\rXY"}, "XYcdef"},                   // a lone CR writes over the line
        {{"ab\bc"}, "ac"},                            // backspace steps back
        {{"ab\b\b\b\bX\tz"}, "X\tz"},                  // never past the line's start
        {{"\xE9t\xE9\r", "E"}, "Et\xC3\xA9"},           // columns count characters
    };
    for (const auto &c : cases) {
        std::string pane;
        TerminalLine line;
        for (const std::string &piece : c.pieces) {
            const TerminalLine::Change change = line.Receive(piece);
            // The pane's last line, kept up to the change, then the change.
            const std::size_t lastLine = pane.rfind('\n') == std::string::npos ? 0 : pane.rfind('\n') + 1;
            std::size_t keep = lastLine;
            for (std::size_t n = 0; n < change.keep; ++n)
                keep += (static_cast<unsigned char>(pane[keep]) & 0xE0) == 0xC0 ? 2 : 1;
            pane = pane.substr(0, keep) + change.text;
        }
        EXPECT_EQ(pane, c.shown) << ::testing::PrintToString(c.pieces);
        EXPECT_EQ(line.text(), c.shown.substr(c.shown.rfind('\n') + 1));
    }
}

TEST(TerminalTextTest, CtrlLettersGiveControlCharacters)
{
    struct Case {
        int key;
        bool ctrl;
        int expected;  // -1: nothing
    };
    const Case cases[] = {{'A', true, 1},  {'C', true, 3},  {'M', true, 13}, {'Z', true, 26}, {'A', false, -1},
                          {'@', true, -1}, {'[', true, -1}, {'a', true, -1}, {'1', true, -1}};
    for (const Case &c : cases) {
        const std::optional<char> got = CtrlLetter(c.key, c.ctrl);
        EXPECT_EQ(got ? *got : -1, c.expected) << c.key << " ctrl " << c.ctrl;
    }
}

TEST(DownloadProgressTest, NoticesAreClassifiedByTheStepCount)
{
    struct Case {
        std::uintptr_t step;
        std::intptr_t total;
        std::intptr_t count;
        ProgressKind kind;
    };
    const Case cases[] = {
        {0, 40, 0, ProgressKind::Start}, {0, 0, 40, ProgressKind::Failed}, {0, 0, 0, ProgressKind::Failed},
        {1, 40, 40, ProgressKind::Step}, {39, 40, 40, ProgressKind::Step}, {40, 40, 40, ProgressKind::Finished},
        {40, 40, 0, ProgressKind::Step},  // a total the start never announced
    };
    for (const Case &c : cases)
        EXPECT_EQ(ClassifyProgress(c.step, c.total, c.count), c.kind) << c.step << "/" << c.total;
}

}  // namespace
}  // namespace plover51
