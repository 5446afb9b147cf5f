/*
 * Drives the receive path from the fake monitor through the link to its text buffer, hex queue and
 * window notifications. The tests register windows, connect, let the monitor send, and poll until
 * the bytes have come through on the other thread. They then check what was stored, what was
 * posted, and how reads treat small buffers, types and time-outs.
 */
#include "link_fixture.h"

#include <cstring>

using namespace lunettest;

namespace {
std::string charBlock()
{
    // The returned count sets the length of the string. Reading takes the text out of the link, so
    // a second call yields just what came since.
    char text[64];
    return std::string(text, static_cast<std::size_t>(lunetGetCharBlock(text, sizeof text)));
}
}  // namespace

TEST_F(LinkTest, TextAndFramesReachTheirWindowsOncePerBlock)
{
    lunetRegisterCharNotifyWindow(kCharWindow);
    lunetRegisterHexMsgNotifyWindow(kHexWindow);
    connectOrFail();
    fake.send("hi<000105AB7E>there<00000200>");
    // The second frame ends the block, so once both are counted the text before it is in as well.
    ASSERT_TRUE(eventually([] { return lunetGetHexMsgCount() == 2; }));
    EXPECT_EQ(charBlock(), "hithere");
    // A queued frame does not prove that its notification is out yet, hence a wait of its own. Two
    // frames and two stretches of text still give one post of each kind.
    ASSERT_TRUE(router.waitForPosted(1027, 1, 5s));
    EXPECT_EQ(router.posted(1026).size(), 1u);
    EXPECT_EQ(router.posted(1027).size(), 1u);
    EXPECT_EQ(router.posted(1026)[0].window, kCharWindow);
    EXPECT_EQ(router.posted(1027)[0].window, kHexWindow);
    EXPECT_EQ(lunetGetHexMsgCountOfType(2), 1);
    EXPECT_EQ(lunetFlushHexMsgs(), 2);
    EXPECT_EQ(lunetGetHexMsgCount(), 0);
}

TEST_F(LinkTest, NotificationsFollowSwitchesAndMessageNumbers)
{
    // The notify switch silences both kinds, the hex switch the hex kind alone, and a message
    // number of 0 stops the posts for that kind. Text and frames are stored in each case.
    const struct {
        const char *name;
        bool notifySwitch;
        bool hexSwitch;
        unsigned charMsg;
        unsigned hexMsg;
        std::size_t charPosts;
        std::size_t hexPosts;
    } cases[] = {
        {"notify off", false, true, 1026, 1027, 0, 0},
        {"hex notify off", true, false, 1026, 1027, 1, 0},
        {"message numbers 0", true, true, 0, 0, 0, 0},
        {"own numbers", true, true, 2001, 2002, 1, 1},
    };
    lunetRegisterCharNotifyWindow(kCharWindow);
    lunetRegisterHexMsgNotifyWindow(kHexWindow);
    connectOrFail();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        router.clear();
        lunet::link().notifySwitch = c.notifySwitch;
        lunet::link().hexNotifySwitch = c.hexSwitch;
        lunetSetCharNotifyMsg(c.charMsg);
        lunetSetHexMsgNotifyMsg(c.hexMsg);
        fake.send("t<000105AB7E>");
        ASSERT_TRUE(eventually([] { return lunetGetHexMsgCount() == 1; }));
        EXPECT_EQ(charBlock(), "t");
        // The cases share one connection. A frame left here would satisfy the next case's wait
        // before its own data came.
        lunetFlushHexMsgs();
        std::size_t charPosts = 0, hexPosts = 0;
        for (const platform::Message &m : router.posted()) {
            charPosts += m.window == kCharWindow;
            hexPosts += m.window == kHexWindow;
            EXPECT_EQ(m.id, m.window == kCharWindow ? c.charMsg : c.hexMsg);
        }
        EXPECT_EQ(charPosts, c.charPosts);
        EXPECT_EQ(hexPosts, c.hexPosts);
    }
}

TEST_F(LinkTest, WithoutAHexWindowFramesAreNotQueued)
{
    lunetRegisterCharNotifyWindow(kCharWindow);
    connectOrFail();
    fake.send("<000105AB7E>end");
    std::string got;
    // The text follows the frame, so its arrival proves that the frame has been parsed. It may
    // come in pieces, so they are joined.
    ASSERT_TRUE(eventually([&] {
        got += charBlock();
        return got == "end";
    }));
    EXPECT_EQ(lunetGetHexMsgCount(), 0);
}

TEST_F(LinkTest, AMessageLargerThanTheBufferStaysQueued)
{
    lunetRegisterHexMsgNotifyWindow(kHexWindow);
    connectOrFail();
    fake.send("<000105AB7E>");
    ASSERT_TRUE(eventually([] { return lunetGetHexMsgCount() == 1; }));
    // Exactly the 12 characters of the frame and the end mark; a smaller buffer gets the needed
    // size negated, -13.
    char buf[13];
    std::memset(buf, '#', sizeof buf);
    // One byte short: the caller learns the size needed and nothing is lost.
    EXPECT_EQ(lunetGetNextHexMsg(buf, 12, 0), -13);
    EXPECT_EQ(lunetGetHexMsgCount(), 1);
    EXPECT_EQ(lunetPeekNextHexMsg(buf, 12, 0), -13);
    EXPECT_EQ(lunetGetNextHexMsgOfType(5, buf, 12, 0), -13);
    EXPECT_EQ(buf[1], '#');  // nothing copied beyond the emptied first byte
    EXPECT_EQ(lunetGetHexMsgCount(), 1);
    EXPECT_EQ(lunetPeekNextHexMsg(buf, 13, 0), 1);
    EXPECT_STREQ(buf, "<000105AB7E>");
    EXPECT_EQ(lunetGetHexMsgCount(), 1);
    EXPECT_EQ(lunetGetNextHexMsg(buf, 13, 0), 1);
    EXPECT_EQ(lunetGetHexMsgCount(), 0);
}

TEST_F(LinkTest, WaitingForATypeSkipsOthersAndPostsNothing)
{
    lunetRegisterHexMsgNotifyWindow(kHexWindow);
    connectOrFail();
    // Sent while the wait pumps messages, so the wait is surely running.
    router.setHandler([&](const platform::Message &m) {
        // Type 3 comes first, so the wait for type 5 has to pass it over and leave it queued.
        if (m.id == 77)
            fake.send("<00000300><000105AB7E>");
        return std::intptr_t{0};
    });
    platform::postMessage(kCharWindow, 77);
    char buf[64];
    EXPECT_EQ(lunetGetNextHexMsgOfType(5, buf, sizeof buf, 5000), 1);
    EXPECT_STREQ(buf, "<000105AB7E>");
    EXPECT_EQ(lunetGetHexMsgCount(), 1);
    EXPECT_EQ(lunetGetHexMsgCountOfType(3), 1);
    EXPECT_TRUE(router.posted(1027).empty());
    // Holding back notifications during the wait must not leave them switched off afterwards.
    EXPECT_TRUE(lunet::link().hexNotifySwitch.load());
}

TEST_F(LinkTest, HexWaitsWithoutMessages)
{
    connectOrFail();
    char buf[64];
    EXPECT_EQ(lunetGetNextHexMsg(buf, sizeof buf, 0), 0);
    // Here the time-out runs its full 300 ms; running out gives 0, the same as an empty queue
    // without a wait.
    EXPECT_EQ(lunetPeekNextHexMsgOfType(1, buf, sizeof buf, kShortTimeoutMs), 0);
    EXPECT_EQ(lunetGetNextHexMsg(nullptr, 64, 0), 0);
    EXPECT_EQ(lunetGetCharBlock(nullptr, 4), 0);
}
