/*
 * Posts messages from a worker thread to a closing frame and to a dialog on the same router, then
 * runs the event loop. The frame has to drop its message and still free the payload, while the
 * dialog gets its own. The closing flag is read through a callback, so clearing it lets the same
 * frame receive again.
 */
#include "plover51/shell/frame_dispatch.h"
#include "plover51/shell/private_messages.h"

#include "platform/qt/gui_test_support.h"
#include "platform/qt/message_router.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace plover51;

namespace {

struct CountedPayload : platform::MessagePayload {
    explicit CountedPayload(std::atomic<int> &freed) : freed_(freed) {}
    // The count is atomic because the last reference may be dropped on either thread.
    ~CountedPayload() override { ++freed_; }
    std::atomic<int> &freed_;
};

}  // namespace

TEST(ClosingFilter, AClosingFrameDropsItsMessagesWhileTheDownloadDialogStillEnds)
{
    guitest::application();
    platform::QtMessageRouter router;
    bool closing = true;
    std::vector<unsigned> frameGot, dialogGot;
    FrameDispatcher dispatcher([&] { return closing; });
    dispatcher.setHandler(WM_SHOW_ERROR_TEXT, [&](const platform::Message &m) {
        frameGot.push_back(m.id);
        return std::intptr_t(0);
    });
    QObject frameWindow, dialogWindow;
    const auto frame =
        router.registerWindow(&frameWindow, [&](const platform::Message &m) { return dispatcher.dispatch(m); });
    const auto dialog = router.registerWindow(&dialogWindow, [&](const platform::Message &m) {
        dialogGot.push_back(static_cast<unsigned>(m.wParam));
        return std::intptr_t(0);
    });

    std::atomic<int> freed{0};
    // The frame's message is posted first, so once the dialog's has arrived, an empty frameGot
    // means dropped and not merely late.
    std::thread download([&] {
        platform::postMessage(frame, WM_SHOW_ERROR_TEXT, 0, 0, std::make_shared<CountedPayload>(freed));
        platform::postMessage(dialog, WM_DOWNLOAD_DONE, 1);
    });
    download.join();
    ASSERT_TRUE(guitest::processEventsUntil([&] { return !dialogGot.empty(); }));
    EXPECT_EQ(dialogGot, std::vector<unsigned>{1});
    EXPECT_TRUE(frameGot.empty());
    EXPECT_EQ(freed, 1);

    closing = false;
    platform::postMessage(frame, WM_SHOW_ERROR_TEXT, 0, 0, std::make_shared<CountedPayload>(freed));
    ASSERT_TRUE(guitest::processEventsUntil([&] { return !frameGot.empty(); }));
    // The handled message frees its payload too, taking the count from 1 to 2.
    EXPECT_EQ(freed, 2);
}
