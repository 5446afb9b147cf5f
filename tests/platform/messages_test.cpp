/*
 * Exercises posting, sending, pumping and discarding messages through a router that records them.
 * Constructing a RecordingRouter makes it the current one and its destructor brings back the one
 * before, so the tests keep routers as locals and the first test can count on finding none. A send
 * calls the handler at once and returns its answer, while a post is recorded and waits for
 * pumpMessages().
 */
#include "platform/recording_router.h"

#include <gtest/gtest.h>

#include <thread>

using namespace platform;

TEST(Messages, WithoutRouterNothingIsDelivered)
{
    ASSERT_EQ(currentRouter(), nullptr);
    EXPECT_FALSE(postMessage(7, 1313));
    EXPECT_EQ(sendMessage(7, 1313), 0);
}

TEST(Messages, WindowZeroGetsNothing)
{
    RecordingRouter router;
    EXPECT_FALSE(postMessage(NoWindow, 1313, 1, 2));
    EXPECT_EQ(sendMessage(NoWindow, 1313), 0);
    EXPECT_TRUE(router.posted().empty());
    EXPECT_TRUE(router.sent().empty());
}

TEST(Messages, RecordsPostsAndAnswersSends)
{
    RecordingRouter router;
    router.setHandler([](const Message &m) { return static_cast<std::intptr_t>(m.wParam * 2); });
    EXPECT_TRUE(postMessage(5, 1314, 16, 0xFF, std::make_shared<TextPayload>("P1")));
    EXPECT_EQ(sendMessage(5, 1362, 21), 42);
    auto posted = router.posted(1314);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].window, 5u);
    EXPECT_EQ(posted[0].wParam, 16u);
    EXPECT_EQ(posted[0].lParam, 0xFF);
    EXPECT_EQ(static_cast<TextPayload &>(*posted[0].payload).text, "P1");
    EXPECT_EQ(router.sent().size(), 1u);
}

TEST(Messages, RouterRestoresThePreviousOne)
{
    RecordingRouter outer;
    {
        RecordingRouter inner;
        EXPECT_EQ(currentRouter(), &inner);
    }
    EXPECT_EQ(currentRouter(), &outer);
}

TEST(Messages, PumpHandsPostedMessagesToTheHandlerOnce)
{
    RecordingRouter router;
    std::vector<unsigned> handled;
    router.setHandler([&](const Message &m) {
        handled.push_back(m.id);
        if (m.id == 1)
            postMessage(9, 2);  // a handler may post again
        return std::intptr_t{0};
    });
    postMessage(9, 1);
    pumpMessages();
    // Message 2 is posted while message 1 is being handled, so either pump may deliver it. The
    // second call also shows that nothing is handed over twice.
    pumpMessages();
    EXPECT_EQ(handled, (std::vector<unsigned>{1, 2}));
}

TEST(Messages, WaitForPostFromAnotherThread)
{
    RecordingRouter router;
    // The posts come from a thread that did not make the router, so the current router has to be
    // visible across threads.
    std::thread poster([] {
        for (int i = 0; i < 3; ++i)
            postMessage(3, 1025);
    });
    EXPECT_TRUE(router.waitForPosted(1025, 3, std::chrono::seconds(5)));
    poster.join();
    // After the join no fourth post can come, so this wait runs out its 20 ms and returns false.
    EXPECT_FALSE(router.waitForPosted(1025, 4, std::chrono::milliseconds(20)));
}

TEST(Messages, DiscardWithdrawsOnlyMatchingMessagesNotYetHandled)
{
    RecordingRouter router;
    std::vector<std::uintptr_t> handled;
    router.setHandler([&](const Message &m) {
        handled.push_back(m.wParam);
        return std::intptr_t{0};
    });
    postMessage(1, 1313, 1);
    pumpMessages();  // handled: stays
    postMessage(1, 1313, 2);
    postMessage(2, 1313, 3);  // another window
    postMessage(1, 1314, 4);  // another message
    postMessage(1, 1313, 5);
    discardPostedMessages(1, 1313);
    pumpMessages();
    EXPECT_EQ(handled, (std::vector<std::uintptr_t>{1, 3, 4}));
    // Four posts had id 1313, with wParam 1, 2, 3 and 5. Discarding takes 2 and 5 out of the
    // record as well as the queue; 1 stays because it was handled, 3 because it went to window 2.
    EXPECT_EQ(router.posted(1313).size(), 2u);
}
