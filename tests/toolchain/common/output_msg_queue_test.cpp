/*
 * Puts lines into an OutputMsgQueue and takes them out through get(), which cuts a long line into
 * pieces that fit the caller's buffer. A line queued without a window, or with message 0,
 * vanishes, so the tests that expect lines back call setNotify first. The first line posts the
 * message, and no other post follows until a getter has found the queue empty. The posts are read
 * back from a RecordingRouter that is in scope but not handed to the queue.
 */
#include "toolchain/common/output_msg_queue.h"

#include "platform/recording_router.h"

#include <gtest/gtest.h>

#include <cstring>

using toolchain::OutputMsgPolicy;
using toolchain::OutputMsgQueue;

namespace {
constexpr platform::WindowHandle Window = 42;
constexpr unsigned Notify = 1328;

struct Piece {
    std::string text;
    int more;
};

// Calls get() until it no longer returns 1, so it also makes the final call on the empty queue,
// the one that lets the next line post again.
std::vector<Piece> drainPieces(OutputMsgQueue &queue, unsigned size)
{
    std::vector<Piece> pieces;
    // The eight extra bytes are guards: still '#' after each piece, they show that get() kept to
    // the size it was told.
    std::vector<char> buffer(size + 8, '#');
    int more = -1;
    while (queue.get(buffer.data(), size, more) == 1) {
        pieces.push_back({buffer.data(), more});
        // nothing is written past the caller's size
        for (std::size_t i = size; i < buffer.size(); ++i)
            EXPECT_EQ(buffer[i], '#');
    }
    return pieces;
}
}  // namespace

TEST(OutputMsgQueue, WithoutWindowLinesVanish)
{
    platform::RecordingRouter router;
    OutputMsgQueue queue(OutputMsgPolicy::Assembler);
    queue.queue("lost");
    queue.setNotify(Window, 0);
    queue.queue("lost too");
    char buffer[16];
    int more = 7;
    EXPECT_EQ(queue.get(buffer, sizeof buffer, more), 0);
    EXPECT_EQ(more, 0);
    EXPECT_TRUE(router.posted().empty());
}

TEST(OutputMsgQueue, CutPiecesCarryTheMoreFlagUntilTheLineEnds)
{
    platform::RecordingRouter router;
    struct Case {
        OutputMsgPolicy policy;
        unsigned size;
        std::string line;
        std::vector<Piece> pieces;
    };
    // The Assembler policy spends one byte of the buffer on the terminator, so size 4 carries
    // three characters. The Linker policy carries two fewer than the size: size 10 gives eight,
    // and ten characters need size 12.
    const Case cases[] = {
        {OutputMsgPolicy::Assembler, 4, "0123456789", {{"012", 1}, {"345", 1}, {"678", 1}, {"9", 0}}},
        {OutputMsgPolicy::Assembler, 11, "0123456789", {{"0123456789", 0}}},
        {OutputMsgPolicy::Linker, 10, "abcdefghijklmnopqrst", {{"abcdefgh", 1}, {"ijklmnop", 1}, {"qrst", 0}}},
        {OutputMsgPolicy::Linker, 11, "0123456789", {{"012345678", 1}, {"9", 0}}},
        {OutputMsgPolicy::Linker, 12, "0123456789", {{"0123456789", 0}}},
    };
    for (const auto &c : cases) {
        OutputMsgQueue queue(c.policy);
        queue.setNotify(Window, Notify);
        queue.queue(c.line);
        auto pieces = drainPieces(queue, c.size);
        ASSERT_EQ(pieces.size(), c.pieces.size()) << c.line << " size " << c.size;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].text, c.pieces[i].text);
            EXPECT_EQ(pieces[i].more, c.pieces[i].more);
        }
    }
}

TEST(OutputMsgQueue, WholeLinesEndWithMoreZeroSoADrainKeepsThemApart)
{
    platform::RecordingRouter router;
    for (auto policy : {OutputMsgPolicy::Assembler, OutputMsgPolicy::Linker}) {
        OutputMsgQueue queue(policy);
        queue.setNotify(Window, Notify);
        queue.queue("Pass 1 error count = 0");
        queue.queue("Pass 2 error count = 0");
        auto pieces = drainPieces(queue, 4096);
        ASSERT_EQ(pieces.size(), 2u);
        EXPECT_EQ(pieces[0].more, 0);
        EXPECT_EQ(pieces[1].text, "Pass 2 error count = 0");
    }
}

TEST(OutputMsgQueue, EmptyQueueMoreFlagDiffersByPolicy)
{
    char buffer[8];
    int more = 1;
    OutputMsgQueue assembler(OutputMsgPolicy::Assembler);
    EXPECT_EQ(assembler.get(buffer, sizeof buffer, more), 0);
    EXPECT_EQ(more, 0);
    more = 1;
    OutputMsgQueue linker(OutputMsgPolicy::Linker);
    // The Linker policy leaves the caller's flag as it was, so a caller must go by the return
    // value.
    EXPECT_EQ(linker.get(buffer, sizeof buffer, more), 0);
    EXPECT_EQ(more, 1);
}

TEST(OutputMsgQueue, PostsOnceUntilAGetterFindsTheQueueEmpty)
{
    platform::RecordingRouter router;
    OutputMsgQueue queue(OutputMsgPolicy::Assembler);
    queue.setNotify(Window, Notify);
    queue.queue("one");
    queue.queue("two");
    ASSERT_EQ(router.posted(Notify).size(), 1u);
    EXPECT_EQ(router.posted()[0].window, Window);
    EXPECT_EQ(router.posted()[0].wParam, 0u);
    EXPECT_EQ(router.posted()[0].lParam, 0);

    // A handler that stops after a whole line leaves the message pending.
    char buffer[64];
    int more = 0;
    ASSERT_EQ(queue.get(buffer, sizeof buffer, more), 1);
    queue.queue("three");
    EXPECT_EQ(router.posted(Notify).size(), 1u);

    // Running into the empty queue is what arms the next post; the get() above stopped short of
    // that with "two" still queued.
    drainPieces(queue, sizeof buffer);
    queue.queue("four");
    EXPECT_EQ(router.posted(Notify).size(), 2u);
}

TEST(OutputMsgQueue, TooSmallBufferWritesNothing)
{
    platform::RecordingRouter router;
    for (auto [policy, size] :
         {std::pair{OutputMsgPolicy::Assembler, 1u}, {OutputMsgPolicy::Assembler, 0u}, {OutputMsgPolicy::Linker, 2u}}) {
        OutputMsgQueue queue(policy);
        queue.setNotify(Window, Notify);
        queue.queue("abc");
        char buffer[4] = {'#', '#', '#', '#'};
        int more = 5;
        // With no room for a single character, get() returns 0 as it does for an empty queue, yet
        // the line stays queued. A zero therefore does not prove that the queue is empty.
        EXPECT_EQ(queue.get(buffer, size, more), 0);
        EXPECT_EQ(std::memcmp(buffer, "####", 4), 0);
        EXPECT_FALSE(queue.empty());
    }
}

TEST(OutputMsgQueue, DrainDiscardsEveryLineAndRearmsTheMessage)
{
    platform::RecordingRouter router;
    OutputMsgQueue queue(OutputMsgPolicy::Assembler);
    queue.setNotify(Window, Notify);
    queue.queue(std::string(2500, 'x'));
    queue.queue("b");
    queue.drain();
    EXPECT_TRUE(queue.empty());
    queue.queue("c");
    // The long line made the first post and "b" none, so a count of two proves that drain() armed
    // the message again.
    EXPECT_EQ(router.posted(Notify).size(), 2u);
}
