/*
 * Tests the dispatcher that routes the main window's messages by a table. A message goes to a
 * handler of the frame, or on to the project manager's window, where it is either sent, with the
 * answer returned, or posted, with 0 returned. The Frame helper records what it handles and the
 * recording router what is passed on, so the tests can see which way a message took.
 */
#include "plover51/shell/frame_dispatch.h"
#include "plover51/shell/private_messages.h"

#include "platform/recording_router.h"

#include <gtest/gtest.h>

#include <set>

using namespace plover51;
using platform::Message;

namespace {

// Differs from window 1, to which message() addresses its messages, so the checks can tell that
// the target was replaced.
constexpr platform::WindowHandle ProjectManager = 9;

// Sets a handler for each table entry routed to the frame. Their answer of 100 can't be confused
// with the router's 7 or the 0 for posted and unhandled messages. The lambdas hold this object's
// address, so a Frame must not be copied or moved.
struct Frame {
    bool closing = false;
    std::vector<unsigned> handled;
    FrameDispatcher dispatcher{[this] { return closing; }};

    Frame()
    {
        for (const FrameMessage &m : frameMessages())
            if (m.route == FrameRoute::Frame)
                dispatcher.setHandler(m.id, [this](const Message &msg) {
                    handled.push_back(msg.id);
                    return std::intptr_t(100);
                });
        dispatcher.setProjectManager(ProjectManager);
    }
};

// Two different parameters and a text payload, so that a swapped or lost part would show after
// passing on.
Message message(unsigned id) { return Message{1, id, 5, 6, std::make_shared<platform::TextPayload>("t")}; }

}  // namespace

TEST(FrameDispatch, ProjectTreeMessagesArePassedOnAsTheTableSays)
{
    const std::set<unsigned> sent = {1382, 1383, 1384, 1408, 1410};
    const std::set<unsigned> posted = {1371, 1376, 1379, 1380, 1387, 1388, 1389,
                                       1392, 1393, 1394, 1395, 1396, 1409, 1411};
    platform::RecordingRouter router;
    // A sent message returns the receiver's answer, here 7. A posted one is delivered later and
    // has no answer to return.
    router.setHandler([](const Message &) { return std::intptr_t(7); });
    Frame frame;
    for (unsigned id : sent)
        EXPECT_EQ(frame.dispatcher.dispatch(message(id)), 7) << id;
    for (unsigned id : posted)
        EXPECT_EQ(frame.dispatcher.dispatch(message(id)), 0) << id;
    EXPECT_TRUE(frame.handled.empty());

    // The counts here and the id sets further down together rule out a message passed on twice or
    // by the wrong way.
    ASSERT_EQ(router.sent().size(), sent.size());
    ASSERT_EQ(router.posted().size(), posted.size());
    for (const auto &list : {router.sent(), router.posted()}) {
        for (const Message &m : list) {
            EXPECT_EQ(m.window, ProjectManager);
            EXPECT_EQ(m.wParam, 5u);
            EXPECT_EQ(m.lParam, 6);
            ASSERT_NE(messageText(m), nullptr);
            EXPECT_EQ(*messageText(m), "t");
        }
    }
    std::set<unsigned> sentIds, postedIds;
    for (const Message &m : router.sent())
        sentIds.insert(m.id);
    for (const Message &m : router.posted())
        postedIds.insert(m.id);
    EXPECT_EQ(sentIds, sent);
    EXPECT_EQ(postedIds, posted);
}

TEST(FrameDispatch, TheFrameHandlesItsOwnAndNobodyTheProjectLabelEdits)
{
    platform::RecordingRouter router;
    Frame frame;
    for (unsigned id : {1281u, 1282u, 1313u, 1314u, 1360u, 1361u, 1362u, 1363u, 1364u, 1365u, 1366u,
                        1367u, 1368u, 1369u, 1370u, 1372u, 1378u, 1413u, 1414u, 1415u, 1416u, 1417u})
        EXPECT_EQ(frame.dispatcher.dispatch(message(id)), 100) << id;
    EXPECT_EQ(frame.handled.size(), 22u);
    // The two label edits and the unknown id 1999 give 0, run no handler and aren't passed on.
    EXPECT_EQ(frame.dispatcher.dispatch(message(WM_PM_BEGIN_EDIT_PROJECT)), 0);
    EXPECT_EQ(frame.dispatcher.dispatch(message(WM_PM_END_EDIT_PROJECT)), 0);
    EXPECT_EQ(frame.dispatcher.dispatch(message(1999)), 0);
    EXPECT_EQ(frame.handled.size(), 22u);
    EXPECT_TRUE(router.posted().empty());
    EXPECT_TRUE(router.sent().empty());
}

TEST(FrameDispatch, WhileClosingMessages1313To1417AreIgnored)
{
    platform::RecordingRouter router;
    Frame frame;
    frame.closing = true;
    // Runs through the whole table while closing. Of the messages handled by the frame only two
    // lie outside 1313 to 1417, and they still arrive, in table order.
    for (const FrameMessage &m : frameMessages())
        frame.dispatcher.dispatch(message(m.id));
    EXPECT_EQ(frame.handled, (std::vector<unsigned>{WM_FIND_GOTO_LINE, WM_BUILD_GOTO_ERROR}));
    EXPECT_TRUE(router.posted().empty());
    EXPECT_TRUE(router.sent().empty());
    // Both ends of the range belong to it; 1312 and 1418 are just outside.
    EXPECT_TRUE(frameIgnoresWhileClosing(1313));
    EXPECT_TRUE(frameIgnoresWhileClosing(1417));
    EXPECT_FALSE(frameIgnoresWhileClosing(1312));
    EXPECT_FALSE(frameIgnoresWhileClosing(1418));
}
