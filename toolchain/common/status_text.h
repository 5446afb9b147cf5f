#pragma once
// The status text of a tool's last step: written by the run, fetched by the
// window's thread, so every access holds a lock.

#include <mutex>
#include <string>

namespace toolchain {

class StatusText {
public:
    void set(std::string text)
    {
        std::lock_guard lock(mutex_);
        text_ = std::move(text);
    }
    std::string get() const
    {
        std::lock_guard lock(mutex_);
        return text_;
    }
    // The text, leaving it empty.
    std::string take()
    {
        std::lock_guard lock(mutex_);
        std::string text = std::move(text_);
        text_.clear();
        return text;
    }
    void clear() { set({}); }

private:
    mutable std::mutex mutex_;
    std::string text_;
};

}  // namespace toolchain
