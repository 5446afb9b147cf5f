#pragma once
// Caps Lock and Num Lock as the keyboard's lights show them, where the
// window system tells: under X11, asked of the X server.

#include <optional>

namespace plover51 {

struct KeyboardLocks {
    bool caps = false;
    bool num = false;
};

// Nothing where the window system does not tell.
std::optional<KeyboardLocks> ReadKeyboardLocks();

}  // namespace plover51
