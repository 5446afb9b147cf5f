#pragma once
// The stack of saved current folders, at most ten deep. The build and the
// calls made around it are the only code that changes the current folder
// (the preprocessor writes its files there); they run on the UI thread, and
// no other thread depends on the current folder.

#include <array>
#include <cstddef>
#include <string>

namespace plover51 {

class DirectoryStack {
public:
    static constexpr std::size_t Capacity = 10;

    // Saves the current folder; full: "Unable to push the directory stack"
    // and nothing changes. A folder that cannot be determined: the system
    // error box and an empty slot.
    bool push();
    // Goes back to the folder last saved; empty: "Unable to pop the
    // directory stack". An empty slot changes nothing.
    bool pop();
    std::size_t size() const { return count_; }

private:
    std::array<std::string, Capacity> slots_;
    std::size_t count_ = 0;
};

// The IDE's one stack.
DirectoryStack &TheDirectoryStack();
bool PushDirectory();
bool PopDirectory();

}  // namespace plover51
