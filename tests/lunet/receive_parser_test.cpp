/*
 * Checks how received bytes are split into plain text and framed hex messages. A helper runs one
 * parser, text buffer and queue over the input in chosen pieces, and a table gives the expected
 * result for each input. The table is run with one cut at each offset and again byte by byte, so a
 * frame may be split between calls without changing the outcome. The last two tests cover the
 * limit of 16383 characters.
 */
#include "receive_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lunet;

namespace {

struct Result {
    std::string text;
    std::vector<std::string> frames;
    bool textArrived = false;
    bool frameArrived = false;
};

// Feeds the input in pieces cut at the given offsets.
Result feed(const std::string &input, const std::vector<std::size_t> &cuts, bool charWindow, bool hexWindow)
{
    // One parser serves the whole input, because it has to carry a half-received frame from one
    // call to the next.
    ReceiveParser parser;
    ByteBuffer text;
    HexMsgQueue queue;
    Result r;
    std::size_t from = 0;
    std::vector<std::size_t> ends = cuts;
    ends.push_back(input.size());
    for (std::size_t to : ends) {
        ParseOutcome o = parser.parse(reinterpret_cast<const std::uint8_t *>(input.data()) + from, to - from, text,
                                      queue, charWindow, hexWindow);
        // The flags belong to a single call, so they are gathered over the pieces; a frame cut in
        // two is reported by the later piece.
        r.textArrived |= o.textArrived;
        r.frameArrived |= o.frameArrived;
        from = to;
    }
    r.text.assign(text.data(), text.size());
    for (std::size_t i = 0; i < queue.count(); ++i)
        r.frames.push_back(queue.at(i));
    return r;
}

struct Case {
    const char *name;
    std::string input;
    bool charWindow;
    bool hexWindow;
    std::string text;
    std::vector<std::string> frames;
    bool textArrived;
    bool frameArrived;
};

// A frame is "<", four digits N, two digits of type, 2N data digits, two more digits and ">", so N
// 0001 makes 12 characters. The byte that breaks a frame is lost, while the characters before it
// turn into text: "<000105ab7e>" loses its first "a". Without a window, the arrival is still
// flagged but nothing is stored.
const Case kCases[] = {
    {"frame", "<000105AB7E>", true, true, "", {"<000105AB7E>"}, false, true},
    {"broken by x", "<000105AB7Ex", true, true, "<000105AB7E", {}, true, false},
    {"wrong length", "<000205AB7E>", true, true, "", {}, false, false},
    {"lower case", "<000105ab7e>", true, true, "<000105b7e>", {}, true, false},
    {"no data", "<00000100>", true, true, "", {"<00000100>"}, false, true},
    {"text around frames",
     "ok<000105AB7E>go<00000100>!",
     true,
     true,
     "okgo!",
     {"<000105AB7E>", "<00000100>"},
     true,
     true},
    {"second bracket", "<00<000105AB7E>", true, true, "<00000105AB7E>", {}, true, false},
    {"no hex window", "a<000105AB7E>", true, false, "a", {}, true, true},
    {"no char window", "a<000105AB7Ex", false, true, "", {}, true, false},
    {"brackets alone", "<>", true, true, "", {}, false, false},
};

}  // namespace

TEST(ReceiveParser, EveryCaseWholeAndSplitAtEveryOffset)
{
    for (const Case &c : kCases) {
        // Cuts at 0 and at the full size add an empty piece, which must change nothing.
        for (std::size_t cut = 0; cut <= c.input.size(); ++cut) {
            SCOPED_TRACE(std::string(c.name) + ", cut at " + std::to_string(cut));
            Result r = feed(c.input, {cut}, c.charWindow, c.hexWindow);
            EXPECT_EQ(r.text, c.text);
            EXPECT_EQ(r.frames, c.frames);
            EXPECT_EQ(r.textArrived, c.textArrived);
            EXPECT_EQ(r.frameArrived, c.frameArrived);
        }
    }
}

TEST(ReceiveParser, ByteByByteIsTheSameAsWhole)
{
    for (const Case &c : kCases) {
        std::vector<std::size_t> cuts;
        for (std::size_t i = 1; i < c.input.size(); ++i)
            cuts.push_back(i);
        Result r = feed(c.input, cuts, c.charWindow, c.hexWindow);
        EXPECT_EQ(r.text, c.text) << c.name;
        EXPECT_EQ(r.frames, c.frames) << c.name;
    }
}

TEST(ReceiveParser, TextStopsAt16383Bytes)
{
    Result r = feed(std::string(20000, 'a'), {}, true, true);
    EXPECT_EQ(r.text.size(), 16383u);
    // A frame text that finds no room is cut as well.
    ReceiveParser parser;
    ByteBuffer text;
    HexMsgQueue queue;
    const std::string fill(16380, 'b');
    parser.parse(reinterpret_cast<const std::uint8_t *>(fill.data()), fill.size(), text, queue, true, true);
    const std::string broken = "<00012x";
    parser.parse(reinterpret_cast<const std::uint8_t *>(broken.data()), broken.size(), text, queue, true, true);
    // 16380 characters are in place, so three of the broken frame's six still fit.
    EXPECT_EQ(std::string(text.data() + 16380, text.size() - 16380), "<00");
}

TEST(ReceiveParser, AFrameTooLongToKeepIsDropped)
{
    // N 0x1FFF asks for 16392 characters; at most 16383 are kept.
    std::string frame = "<1FFF01" + std::string(2 * 0x1FFF + 2, 'A') + ">";
    Result r = feed(frame, {}, true, true);
    EXPECT_TRUE(r.frames.empty());
    // Unlike a broken frame, an oversized one does not come back as text.
    EXPECT_EQ(r.text, "");
}
