/*
 * Checks the queue of received hex messages: its limit of 256, lookup by type, and removal, with
 * the type read from fixed positions in the text.
 */
#include "hex_msg_queue.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace lunet;

namespace {
// "<0001" fills offsets 0 to 4, so the type's two hex digits land at offset 5, where the queue
// looks for them.
std::string frame(int type, int serial)
{
    char text[32];
    std::snprintf(text, sizeof text, "<0001%02X%02X00>", type, serial);
    return text;
}
}  // namespace

TEST(HexMsgQueue, The257thMessagePushesOutTheOldest)
{
    HexMsgQueue queue;
    // Message 257 has i = 256 and so serial 0 again. The original serial 0 is pushed out, leaving
    // serial 1 in front and the new 0 at index 255.
    for (int i = 0; i < 257; ++i)
        queue.add(frame(1, i % 256));
    ASSERT_EQ(queue.count(), 256u);
    EXPECT_EQ(queue.at(0), frame(1, 1));
    EXPECT_EQ(queue.at(255), frame(1, 0));
}

TEST(HexMsgQueue, TypesAndLookups)
{
    HexMsgQueue queue;
    queue.add(frame(5, 1));
    queue.add(frame(0x1A, 2));
    queue.add(frame(5, 3));
    queue.add("<00");  // too short to have a type
    EXPECT_EQ(queue.countOfType(5), 2u);
    EXPECT_EQ(queue.typeAt(1), 0x1A);
    // A message too short for a type and an index past the end both give -1.
    EXPECT_EQ(queue.typeAt(3), -1);
    EXPECT_EQ(queue.typeAt(4), -1);
    EXPECT_EQ(queue.firstOfType(0x1A), std::optional<std::size_t>(1));
    EXPECT_EQ(queue.firstOfType(7), std::nullopt);
    queue.removeAt(9);  // out of range: nothing
    queue.removeAt(0);
    EXPECT_EQ(queue.count(), 3u);
    EXPECT_EQ(queue.at(0), frame(0x1A, 2));
}

TEST(HexMsgType, ReadsTheTwoCharactersAtOffsetFive)
{
    EXPECT_EQ(hexMsgType("<000105AB7E>"), 5);
    EXPECT_EQ(hexMsgType("<0001FFAB7E>"), 255);
    EXPECT_EQ(hexMsgType("<00010GAB7E>"), -1);
}
