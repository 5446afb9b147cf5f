/*
 * Carries messages from other threads and from the UI thread itself to window handlers, which run
 * on the UI thread. post, and send from another thread, put an entry in one queue and post a wake
 * event if none is pending; the Dispatcher answers that event with handleBatch, which passes
 * entries to deliver. A sender on another thread sleeps until its entry is answered. One mutex
 * guards the queue, the window table and the answers, and it is free while a handler runs, so
 * handlers may post and send. Build the router on the UI thread: State takes the constructing
 * thread for it.
 */
#include "platform/qt/message_router.h"

#include "platform/prompter.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

// A sender on another thread waiting for its answer.
struct SendWait {
    // Both fields are written and read under State's mutex. The sender and the queued entry share
    // ownership, so the answer has a place to go whichever finishes first.
    bool done = false;
    std::intptr_t result = 0;
};

struct Entry {
    Message message;
    std::shared_ptr<SendWait> wait;  // null for a posted message
};

const QEvent::Type WakeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// An object with a "text" property, such as a label or line edit, gets the text there; another
// widget gets it as its window title. An object that is neither stays as it is.
void setWindowText(QObject *window, const std::string &text)
{
    const QString qtext = QString::fromStdString(text);
    if (window->metaObject()->indexOfProperty("text") >= 0)
        window->setProperty("text", qtext);
    else if (auto *widget = qobject_cast<QWidget *>(window))
        widget->setWindowTitle(qtext);
}

}  // namespace

struct QtMessageRouter::State {
    // Receives the wake-up events on the UI thread.
    class Dispatcher : public QObject {
    public:
        explicit Dispatcher(State &state) : state_(state) {}
        bool event(QEvent *e) override
        {
            if (e->type() != WakeEvent)
                return QObject::event(e);
            state_.handleBatch();
            return true;
        }

    private:
        State &state_;
    };

    struct Window {
        // Turns null by itself when the object is destroyed, which deliver tests before it uses
        // the object.
        QPointer<QObject> object;
        Handler handler;
    };

    // The dispatcher below is created on this same thread, and Qt delivers posted events on the
    // thread of their receiver. That is what brings messages over to the UI thread.
    QThread *uiThread = QThread::currentThread();
    Dispatcher dispatcher{*this};

    mutable std::mutex mutex;
    // Shared by the waiting senders: notify_all wakes them together and each checks its own wait.
    std::condition_variable answered;
    std::unordered_map<WindowHandle, Window> windows;
    std::deque<Entry> queue;
    std::size_t peak = 0;
    // Handles count upwards and are not given out again, so a stale one does not reach a newer
    // window.
    WindowHandle nextHandle = 1;
    // True from the decision to post a wake event until the next batch starts. Entries queued in
    // between rely on that event: three quick posts cost one event.
    bool wakePending = false;
    bool closing = false;

    bool onUiThread() const { return QThread::currentThread() == uiThread; }

    // Call with the mutex held.
    bool registered(WindowHandle window) const { return windows.count(window) != 0; }

    // Queues the entry; false (nothing queued) when the window is unknown.
    bool enqueue(Entry entry)
    {
        bool wake = false;
        {
            std::lock_guard lock(mutex);
            if (closing || !registered(entry.message.window))
                return false;
            queue.push_back(std::move(entry));
            peak = std::max(peak, queue.size());
            wake = !wakePending;
            wakePending = true;
        }
        if (wake)
            QCoreApplication::postEvent(&dispatcher, new QEvent(WakeEvent));
        return true;
    }

    void answer(const std::shared_ptr<SendWait> &wait, std::intptr_t result)
    {
        {
            // done changes under the mutex, so a sender cannot test it, miss the notification and
            // then sleep on. The caller must not hold the mutex already.
            std::lock_guard lock(mutex);
            wait->done = true;
            wait->result = result;
        }
        answered.notify_all();
    }

    // Hands one message to its window on the UI thread; 0 when it is gone.
    std::intptr_t deliver(const Message &message)
    {
        // Object and handler are copied out under the lock. The handler then runs without it, and
        // may unregister its own window while it runs.
        QPointer<QObject> object;
        Handler handler;
        {
            std::lock_guard lock(mutex);
            auto it = windows.find(message.window);
            if (it == windows.end())
                return 0;
            object = it->second.object;
            handler = it->second.handler;
        }
        if (object.isNull())
            return 0;
        std::intptr_t result = 0;
        if (message.id == SetTextMessage) {
            // A payload of another type leaves the text alone and the result at 0.
            if (const auto *text = payloadAs<TextPayload>(message)) {
                setWindowText(object, text->text);
                if (message.wParam == 1)
                    beep(IconKind::Warning);
                result = 1;
            }
        }
        // The handler also sees a text message, after the text is set, and its result replaces the
        // 1.
        return handler ? handler(message) : result;
    }

    // Takes the front entry; false when the queue is empty.
    bool takeFront(Entry &entry)
    {
        std::lock_guard lock(mutex);
        if (queue.empty())
            return false;
        entry = std::move(queue.front());
        queue.pop_front();
        return true;
    }

    // Handles the messages queued when the batch began; later ones wait for
    // the next event, so that a window that posts to itself cannot hold the
    // event loop.
    bool handleBatch()
    {
        std::size_t count = 0;
        {
            std::lock_guard lock(mutex);
            // Cleared under the same lock that takes the count: an entry is either part of this
            // batch or posts a wake event of its own.
            wakePending = false;
            count = queue.size();
        }
        bool handled = false;
        Entry entry;
        // With three entries queued and two more posted by their handlers, this batch handles
        // three. A handler that runs a nested event loop may have emptied the queue meanwhile, and
        // then takeFront ends the batch early.
        while (count-- > 0 && takeFront(entry)) {
            handled = true;
            std::shared_ptr<SendWait> wait = std::move(entry.wait);
            std::intptr_t result = 0;
            try {
                result = deliver(entry.message);
            } catch (...) {
                // The sender has to be answered before the exception goes on, or it would keep
                // waiting for a message already out of the queue.
                if (wait)
                    answer(wait, 0);
                throw;
            }
            if (wait)
                answer(wait, result);
            entry = Entry{};  // the payload goes now, not with the next message
        }
        return handled;
    }

    // Takes the entries that match out of the queue; the caller frees them
    // outside the lock and answers the senders among them.
    template <class Match> std::vector<Entry> takeMatching(Match match)
    {
        // Call with the mutex held. The entries that stay keep their order.
        std::vector<Entry> taken;
        for (auto it = queue.begin(); it != queue.end();) {
            if (match(*it)) {
                taken.push_back(std::move(*it));
                it = queue.erase(it);
            } else {
                ++it;
            }
        }
        return taken;
    }

    // Call without the mutex, which answer takes for itself. Senders get 0, the same result as for
    // an unknown window.
    void release(std::vector<Entry> &entries)
    {
        for (Entry &e : entries)
            if (e.wait)
                answer(e.wait, 0);
        entries.clear();
    }

    void unregister(WindowHandle window)
    {
        std::vector<Entry> dropped;
        {
            std::lock_guard lock(mutex);
            // The destroyed signal also comes for a window unregistered by hand; it finds nothing
            // here and returns.
            if (windows.erase(window) == 0)
                return;
            dropped = takeMatching([window](const Entry &e) { return e.message.window == window; });
        }
        release(dropped);
    }
};

QtMessageRouter::QtMessageRouter() : state_(std::make_unique<State>()), previous_(installRouter(this)) {}

QtMessageRouter::~QtMessageRouter()
{
    // Puts back what installRouter returned at construction, so nested routers have to go in the
    // reverse order of their making.
    installRouter(previous_);
    std::vector<Entry> dropped;
    {
        std::lock_guard lock(state_->mutex);
        // From here on enqueue refuses entries, so none can slip in behind the ones taken out
        // below.
        state_->closing = true;
        state_->windows.clear();
        dropped = state_->takeMatching([](const Entry &) { return true; });
    }
    state_->release(dropped);
}

WindowHandle QtMessageRouter::registerWindow(QObject *window, Handler handler)
{
    // Handlers run on the UI thread, so the window must live there and be registered from there.
    if (window == nullptr || !state_->onUiThread() || window->thread() != state_->uiThread)
        return NoWindow;
    WindowHandle handle = NoWindow;
    {
        std::lock_guard lock(state_->mutex);
        handle = state_->nextHandle++;
        state_->windows[handle] = State::Window{window, std::move(handler)};
    }
    // The dispatcher as context: the connection ends with the router.
    QObject::connect(window, &QObject::destroyed, &state_->dispatcher,
                     [state = state_.get(), handle] { state->unregister(handle); });
    return handle;
}

void QtMessageRouter::unregisterWindow(WindowHandle window) { state_->unregister(window); }

QObject *QtMessageRouter::window(WindowHandle window) const
{
    std::lock_guard lock(state_->mutex);
    auto it = state_->windows.find(window);
    return it == state_->windows.end() ? nullptr : it->second.object.data();
}

bool QtMessageRouter::post(Message message) { return state_->enqueue(Entry{std::move(message), nullptr}); }

std::intptr_t QtMessageRouter::send(Message message)
{
    // The UI thread cannot wait for a batch that it would have to run itself. The message is
    // therefore delivered directly, ahead of those still queued.
    if (state_->onUiThread())
        return state_->deliver(message);
    auto wait = std::make_shared<SendWait>();
    if (!state_->enqueue(Entry{std::move(message), wait}))
        return 0;
    std::unique_lock lock(state_->mutex);
    // The test guards against wake-ups meant for other senders. If the router closes first, the
    // result is still its initial 0.
    state_->answered.wait(lock, [&] { return wait->done || state_->closing; });
    return wait->result;
}

bool QtMessageRouter::pump()
{
    if (!state_->onUiThread())
        return false;
    bool handled = state_->handleBatch();
    if (QAbstractEventDispatcher *events = QAbstractEventDispatcher::instance())
        handled = events->processEvents(QEventLoop::AllEvents) || handled;
    return handled;
}

void QtMessageRouter::discardPosted(WindowHandle window, unsigned id)
{
    // Declared outside the locked block, so the payloads are freed after the mutex is released.
    std::vector<Entry> dropped;
    {
        std::lock_guard lock(state_->mutex);
        // Entries with a waiting sender stay in the queue, since that thread still needs its
        // answer.
        dropped = state_->takeMatching(
            [&](const Entry &e) { return !e.wait && e.message.window == window && e.message.id == id; });
    }
}

std::size_t QtMessageRouter::queuePeak() const
{
    std::lock_guard lock(state_->mutex);
    return state_->peak;
}

void QtMessageRouter::resetQueuePeak()
{
    std::lock_guard lock(state_->mutex);
    // The peak restarts at the present length: with a peak of 9 and 2 entries still queued it
    // becomes 2.
    state_->peak = state_->queue.size();
}

}  // namespace platform
