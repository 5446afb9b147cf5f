#pragma once
// Serves the master end of a PtyPair from a thread of its own: every block
// read goes to a handler on that thread; anyone may write.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <thread>

namespace testtools {

// Writes everything to a non-blocking descriptor, waiting for room; false
// when the other side takes nothing for a second or the descriptor fails.
bool writeAllTo(int fd, const void *data, std::size_t n);

class PtyPeer {
public:
    using Handler = std::function<void(const std::uint8_t *bytes, std::size_t n)>;

    // Starts reading masterFd at once.
    PtyPeer(int masterFd, Handler handler);
    ~PtyPeer();
    PtyPeer(const PtyPeer &) = delete;
    PtyPeer &operator=(const PtyPeer &) = delete;

    // Stops the thread (cooperatively); the handler is not called after.
    void stop();
    bool write(const void *data, std::size_t n) { return writeAllTo(master_, data, n); }
    bool write(std::string_view text) { return write(text.data(), text.size()); }

private:
    void run();

    int master_;
    int wake_ = -1;
    Handler handler_;
    std::thread thread_;
};

}  // namespace testtools
