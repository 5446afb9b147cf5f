/*
 * Checks how messages travel from any thread to handlers on the UI thread. A test creates a
 * router, registers windows with it and then uses the free functions for posting, sending,
 * discarding and pumping, which find the router without being given it. Posted messages wait until
 * events are handled or pumped, while a send returns the handler's result. The tests therefore
 * decide with care when the UI thread handles events, since a worker's send depends on it.
 */
#include "platform/prompter.h"
#include "platform/qt/gui_test_support.h"
#include "platform/qt/message_router.h"

#include <QLabel>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace platform;

namespace {

// Counts its own destruction, so a test can see a dropped payload freed.
struct CountedPayload : MessagePayload {
    // Holds a reference to the test's counter, which must outlive the payload. It is atomic
    // because the last owner may let go on another thread.
    explicit CountedPayload(std::atomic<int> &freed) : freed_(freed) {}
    ~CountedPayload() override { ++freed_; }
    std::atomic<int> &freed_;
};

struct Received {
    unsigned id;
    std::uintptr_t wParam;
    bool onUiThread;
};

// A window that records what reaches it.
struct Recorder {
    // Owned apart from the record, so a test can destroy the window with reset() and still look at
    // what was received.
    std::unique_ptr<QObject> object = std::make_unique<QObject>();
    std::vector<Received> received;

    // Call it on the UI thread, as the calling thread is the one later deliveries are compared
    // with. The handler keeps a pointer to this recorder, so the recorder must not move or go
    // while messages can still arrive.
    WindowHandle registerWith(QtMessageRouter &router, std::intptr_t result = 0)
    {
        QThread *ui = QThread::currentThread();
        return router.registerWindow(object.get(), [this, ui, result](const Message &m) {
            received.push_back({m.id, m.wParam, QThread::currentThread() == ui});
            return result;
        });
    }
};

}  // namespace

TEST(QtMessageRouter, HandsOutSmallHandlesAndInstallsItself)
{
    guitest::application();
    QtMessageRouter router;
    EXPECT_EQ(currentRouter(), &router);
    Recorder a, b;
    const WindowHandle ha = a.registerWith(router);
    const WindowHandle hb = b.registerWith(router);
    EXPECT_GE(ha, 1u);
    EXPECT_LE(hb, 0xFFFFFFFFu);
    EXPECT_NE(ha, hb);
    EXPECT_EQ(router.window(ha), a.object.get());
    // Destroying the object is enough to end the registration; nothing else tells the router.
    a.object.reset();
    EXPECT_EQ(router.window(ha), nullptr);
    Recorder c;
    EXPECT_NE(c.registerWith(router), ha);  // a handle is not given out again
}

TEST(QtMessageRouter, APostFromAWorkerArrivesOnTheUiThreadInOrder)
{
    guitest::application();
    QtMessageRouter router;
    Recorder window;
    const WindowHandle handle = window.registerWith(router);
    std::thread worker([handle] {
        for (unsigned i = 0; i < 50; ++i)
            EXPECT_TRUE(postMessage(handle, 1313, i));
    });
    // Joined before any event is handled, so all 50 posts must return without waiting for the UI
    // thread. They are still queued when the loop below starts.
    worker.join();
    ASSERT_TRUE(guitest::processEventsUntil([&] { return window.received.size() == 50; }));
    for (unsigned i = 0; i < 50; ++i) {
        EXPECT_EQ(window.received[i].wParam, i);
        EXPECT_TRUE(window.received[i].onUiThread);
    }
}

TEST(QtMessageRouter, ACrossThreadSendReturnsTheHandlersResult)
{
    guitest::application();
    QtMessageRouter router;
    Recorder window;
    const WindowHandle handle = window.registerWith(router, 42);
    // Starts at -1, a value the handler does not return, so the wait below can tell that the send
    // has come back.
    std::atomic<std::intptr_t> result{-1};
    std::thread worker([&] { result = sendMessage(handle, 1316, 1); });
    // Events must be handled before the join. The worker waits for the handler to run on this
    // thread, so joining first would block both threads for good.
    ASSERT_TRUE(guitest::processEventsUntil([&] { return result != -1; }));
    worker.join();
    EXPECT_EQ(result, 42);
    ASSERT_EQ(window.received.size(), 1u);
    EXPECT_TRUE(window.received[0].onUiThread);
    // On the UI thread a send calls the handler at once.
    EXPECT_EQ(sendMessage(handle, 1361), 42);
    EXPECT_EQ(window.received.size(), 2u);
}

TEST(QtMessageRouter, AMessageToAWindowThatIsGoneIsDroppedAndItsPayloadFreed)
{
    guitest::application();
    QtMessageRouter router;
    std::atomic<int> freed{0};
    Recorder window;
    const WindowHandle handle = window.registerWith(router);
    // The test keeps no pointer to the payload, so once the post returns only the queue keeps it
    // alive, and freed shows when the queue lets go.
    EXPECT_TRUE(postMessage(handle, 1364, 0, 0, std::make_shared<CountedPayload>(freed)));
    window.object.reset();
    EXPECT_EQ(freed, 1);  // freed as the window went, not at some later event
    // A refused post must not hold on to its payload either: it is freed by the end of this
    // statement, which takes the count from 1 to 2.
    EXPECT_FALSE(postMessage(handle, 1364, 0, 0, std::make_shared<CountedPayload>(freed)));
    EXPECT_EQ(freed, 2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.received.empty());
}

TEST(QtMessageRouter, ASenderWaitingOnAWindowThatGoesGetsZero)
{
    guitest::application();
    QtMessageRouter router;
    Recorder window;
    const WindowHandle handle = window.registerWith(router, 7);
    std::atomic<bool> sending{false};
    std::atomic<std::intptr_t> result{-1};
    std::thread worker([&] {
        sending = true;
        result = sendMessage(handle, 1316, 2);
    });
    // No events are handled here: the send waits in the queue (or, if it
    // comes late, finds the window gone) until the window goes.
    while (!sending)
        std::this_thread::yield();
    // Gives the worker time to get from setting the flag to waiting in its send. The test holds
    // without it too, but would then more often take the late path.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    window.object.reset();
    // Can return with no events handled only because the window's end releases the waiting sender.
    // The result 0 cannot come from the handler, which would have given 7.
    worker.join();
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(window.received.empty());
}

TEST(QtMessageRouter, DiscardPostedWithdrawsOneIdForOneWindow)
{
    guitest::application();
    QtMessageRouter router;
    std::atomic<int> freed{0};
    Recorder a, b;
    const WindowHandle ha = a.registerWith(router);
    const WindowHandle hb = b.registerWith(router);
    postMessage(ha, 1313, 1, 0, std::make_shared<CountedPayload>(freed));
    postMessage(ha, 1314, 2);
    postMessage(hb, 1313, 3);
    postMessage(ha, 1313, 4, 0, std::make_shared<CountedPayload>(freed));
    // Takes out messages 1 and 4. Message 2 has another id and message 3 another window, so both
    // stay.
    discardPostedMessages(ha, 1313);
    EXPECT_EQ(freed, 2);
    ASSERT_TRUE(guitest::processEventsUntil([&] { return b.received.size() == 1; }));
    // One more round, so that a message wrongly left for the first window would show up before the
    // counts are checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(a.received.size(), 1u);
    EXPECT_EQ(a.received[0].id, 1314u);
    EXPECT_EQ(b.received[0].wParam, 3u);
}

TEST(QtMessageRouter, TheQueuePeakIsTheMostThatWaitedAtOnce)
{
    guitest::application();
    QtMessageRouter router;
    Recorder window;
    const WindowHandle handle = window.registerWith(router);
    for (int i = 0; i < 3; ++i)
        postMessage(handle, 1314, static_cast<std::uintptr_t>(i));
    EXPECT_EQ(router.queuePeak(), 3u);
    ASSERT_TRUE(guitest::processEventsUntil([&] { return window.received.size() == 3; }));
    // Emptying the queue does not lower the peak; only the reset does.
    EXPECT_EQ(router.queuePeak(), 3u);
    router.resetQueuePeak();
    EXPECT_EQ(router.queuePeak(), 0u);
    postMessage(handle, 1314);
    EXPECT_EQ(router.queuePeak(), 1u);
}

TEST(QtMessageRouter, PumpHandlesQueuedMessagesOnTheUiThreadOnly)
{
    guitest::application();
    QtMessageRouter router;
    Recorder window;
    const WindowHandle handle = window.registerWith(router);
    postMessage(handle, 1362);
    // Starts as true, so that the false expected below must come from the worker's call.
    bool pumpedElsewhere = true;
    std::thread([&] { pumpedElsewhere = pumpMessages(); }).join();
    EXPECT_FALSE(pumpedElsewhere);
    EXPECT_TRUE(window.received.empty());
    // Delivers the waiting message directly on this thread, without a call to processEvents.
    EXPECT_TRUE(pumpMessages());
    ASSERT_EQ(window.received.size(), 1u);
    EXPECT_EQ(window.received[0].id, 1362u);
}

TEST(QtMessageRouter, SetTextMessageSetsTheWindowsTextAndMayBeep)
{
    guitest::application();
    QtMessageRouter router;
    // Records the beep, so the test can look at it afterwards.
    ScriptedPrompter prompter;
    ScopedPrompter scoped(prompter);
    QLabel label;
    QWidget plain;
    // With no handler given, the text message must be dealt with by the router itself.
    const WindowHandle hl = router.registerWindow(&label, nullptr);
    const WindowHandle hp = router.registerWindow(&plain, nullptr);
    EXPECT_EQ(sendMessage(hl, QtMessageRouter::SetTextMessage, 1, 0, std::make_shared<TextPayload>(" Downloading")), 1);
    // A send from another thread, so this thread has to handle events before it joins the worker.
    std::thread worker([hp] {
        sendMessage(hp, QtMessageRouter::SetTextMessage, 0, 0, std::make_shared<TextPayload>(" monitor ready..."));
    });
    EXPECT_TRUE(guitest::processEventsUntil([&] { return plain.windowTitle() == " monitor ready..."; }));
    worker.join();
    EXPECT_EQ(label.text(), " Downloading");
    // Two sends but one beep: the first passed 1 as wParam and the second 0.
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].kind, PromptRecord::Kind::Beep);
    EXPECT_EQ(prompter.asked()[0].icon, IconKind::Warning);
}
