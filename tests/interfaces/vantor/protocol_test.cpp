// The pure pieces: frames, time-outs, how files are cut for downloads.

#include "download_plan.h"
#include "protocol.h"

#include <gtest/gtest.h>

using namespace vantor;

// Checks the functions that need neither link nor board, mostly as tables of input and expected
// result. Frames are encoded and decoded again, and malformed ones are sorted into bad checksums
// and things that are no frame. Reply time-outs are compared with the time the characters take on
// the line. For downloads, boardRecords first applies address records to a hex file, planHexBlocks
// then cuts the result into blocks, and splitLines cuts text files into lines.
TEST(VantorFrames, EncodeAddsCountTypeDataAndChecksum)
{
    // The checksum brings the sum of all bytes, count included, to 0 modulo 256: 00 + 01 + 05 +
    // ABH is B1H, and B1H + 4FH is 100H.
    const struct {
        std::uint8_t type;
        std::vector<std::uint8_t> data;
        const char *text;
    } cases[] = {
        {0x05, {0xAB}, "<000105AB4F>"},
        {0x02, {}, "<000002FE>"},
        {0x83, {0x07, 0x00}, "<000283070074>"},
        {0x40, {0x12, 0x34, 0x01}, "<00034012340176>"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(encodeFrame(c.type, c.data), c.text);
        const Decoded d = decodeFrame(c.text);
        EXPECT_EQ(d.outcome, Decoded::Outcome::Frame) << c.text;
        EXPECT_EQ(d.frame.type, c.type);
        EXPECT_EQ(d.frame.data, c.data);
    }
    // 256 data bytes need both bytes of the count, hence 0100 before the type. The frame is 10 + 2
    // * 256 = 522 characters long.
    std::vector<std::uint8_t> page(256, 0x5A);
    const std::string big = encodeFrame(0x8B, page);
    EXPECT_EQ(big.size(), frameLength(256));
    EXPECT_EQ(big.substr(0, 7), "<01008B");
    EXPECT_EQ(decodeFrame(big).frame.data, page);
}

TEST(VantorFrames, DecodeRefusesWhatIsNoFrame)
{
    // BadChecksum is for a frame whose form is right, as with 4E in place of 4F. A wrong count, a
    // missing bracket, a character that is no upper-case hex digit or a missing field makes it
    // NotAFrame.
    const struct {
        const char *text;
        Decoded::Outcome outcome;
    } cases[] = {
        {"<000105AB4E>", Decoded::Outcome::BadChecksum},
        {"<000105ab4f>", Decoded::Outcome::NotAFrame},  // lower case
        {"<000205AB4F>", Decoded::Outcome::NotAFrame},  // count says 2
        {"<000105AB4F", Decoded::Outcome::NotAFrame},
        {"000105AB4F>", Decoded::Outcome::NotAFrame},
        {"<00010GAB4F>", Decoded::Outcome::NotAFrame},
        {"<0000FE>", Decoded::Outcome::NotAFrame},
        {"", Decoded::Outcome::NotAFrame},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeFrame(c.text).outcome, c.outcome) << c.text;
}

TEST(VantorFrames, RepliesWaitTheAllowanceAndTheLineTime)
{
    // A command of one byte, its CR and a reply of two: 27 characters.
    const struct {
        std::size_t command, reply;
        int rate;
        // The line time counts 10 bits a character and is rounded up: 27 characters are 270 bits,
        // 28.1 ms at 9600, so 29 ms on top of the allowance of 1000.
        unsigned ms;
    } cases[] = {
        {1, 2, 1, 1000 + 3},                                // code 1: 115200
        {1, 2, 12, 1000 + 29},                              // code 12: 9600
        {1, 2, 57600, 1000 + 5},                            // a rate the link gives as itself
        {1, 2, 300, 1000 + 900}, {2, 386, 12, 1000 + 831},  // a core image at 9600: 797 characters
    };
    for (const auto &c : cases)
        EXPECT_EQ(replyTimeoutMs(c.command, c.reply, c.rate), c.ms) << c.rate;
    // With no characters to send, the allowance alone remains.
    EXPECT_EQ(lineTimeoutMs(0, 1), 1000u);
}

TEST(VantorDownloadPlan, HexFilesGoInBlocksOfWholeRecords)
{
    // The leading line is not a record: it must not be counted, yet it has to survive in the
    // blocks' text.
    const auto records = [](std::size_t n) {
        std::string text = "junk\r\n";
        for (std::size_t i = 0; i < n; ++i)
            text += ":00000001FF\r\n";
        return text;
    };
    const auto repeat = [](std::size_t times, std::size_t n, std::vector<std::size_t> rest) {
        std::vector<std::size_t> sizes(times, n);
        sizes.insert(sizes.end(), rest.begin(), rest.end());
        return sizes;
    };
    // The sizes agree with a tenth of the records, rounded up and held between 32 and 128: 401
    // gives 41, while 2000 would give 200 and gets 128. A text without records still yields one
    // block, of 0 records.
    const struct {
        std::size_t records;
        std::vector<std::size_t> blocks;
    } cases[] = {
        {0, {0}},
        {1, {1}},
        {32, {32}},
        {33, {32, 1}},
        {101, {32, 32, 32, 5}},
        {401, repeat(9, 41, {32})},
        {2000, repeat(15, 128, {80})},
    };
    for (const auto &c : cases) {
        const std::string text = records(c.records);
        std::vector<std::size_t> sizes;
        std::string joined;
        for (const HexBlock &b : planHexBlocks(text)) {
            sizes.push_back(b.records);
            joined += b.text;
        }
        EXPECT_EQ(sizes, c.blocks) << c.records;
        // Joined again, the blocks must give back the file byte for byte.
        EXPECT_EQ(joined, text);
    }
    EXPECT_EQ(planHexBlocks(":00000001FF").front().text, ":00000001FF");
}

TEST(VantorDownloadPlan, AddressRecordsAreAppliedForTheBoard)
{
    const struct {
        const char *what;
        const char *text;
        const char *board;
        int lineBeyond;
    } cases[] = {
        {"plain records stay", ":0300100001027B6F\r\n:00000001FF\r\n", ":0300100001027B6F\r\n:00000001FF\r\n", 0},
        {"linear 0000 is left out", ":020000040000FA\n:01FFFF00AA57\n:00000001FF\n", ":01FFFF00AA57\n:00000001FF\n", 0},
        {"segment 01F0H moves the data", ":0200000201F00B\r\n:02001000AABB89\r\n:00000001FF",
         ":021F1000AABB6A\r\n:00000001FF", 0},
        {"start addresses are left out", ":0400000500000100F6\n:0400000300000100F8\n:00000001FF\n", ":00000001FF\n", 0},
        {"records the board judges stay", ":020000040000FB\n:02000004000000FA\nxyz\n",
         ":020000040000FB\n:02000004000000FA\nxyz\n", 0},
        {"after the end record nothing is changed", ":00000001FF\n:020000040000FA\n", ":00000001FF\n:020000040000FA\n",
         0},
        {"linear 0001", ":020000040001F9\n:01000000AA55\n", "", 2},
        {"linear FFFFH, whose sum wraps in 32 bits", ":02000004FFFFFC\n:01FFFF00AA57\n", "", 2},
        {"segment F000H", ":0110000011DE\n:02000002F0000C\n:0110000011DE\n", "", 3},
        {"data across FFFFH", ":02FFFF00AABB9B\n", "", 1},
    };
    // Moved data get a new address and checksum: segment 01F0H is 1F00H, plus 1000H gives 2F00H
    // only for an offset of 1000H; here the offset is 0010H, so the record goes to 1F10H and its
    // sum changes from 89 to 6A.
    for (const auto &c : cases) {
        const BoardHex board = boardRecords(c.text);
        EXPECT_EQ(board.lineBeyond, c.lineBeyond) << c.what;
        if (c.lineBeyond == 0) {
            EXPECT_EQ(board.text, c.board) << c.what;
        }
    }
}

TEST(VantorDownloadPlan, TextLinesKeepTheirOwnLineEnds)
{
    // CR LF counts as one line end, while a lone CR or LF is one by itself, so "\n\r\r\n" makes
    // three lines. A last line without an end is kept, and an empty text has no lines.
    const struct {
        const char *text;
        std::vector<std::string_view> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\nb", {"a\n", "b"}},
        {"a\r\nb\r\n", {"a\r\n", "b\r\n"}},
        {"a\rb\n\n", {"a\r", "b\n", "\n"}},
        {"\n\r\r\n", {"\n", "\r", "\r\n"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(splitLines(c.text), c.lines) << c.text;
}
