#pragma once
// What the TTY terminal shows of the bytes a board sends, and what a key
// typed into it sends.

#include <optional>
#include <string>
#include <string_view>

namespace plover51 {

// The bytes as terminal text (UTF-8): printable characters and tabs as they
// are, bytes from 0x80 as their Latin-1 characters, CR, LF and backspace
// kept for the pane's line rules; NUL and every other control character
// dropped, so none can cut or garble the text.
std::string TerminalText(std::string_view bytes);

// A key pressed with Ctrl held: the letters A to Z (key codes 65 to 90)
// give the control characters 1 to 26; anything else nothing.
std::optional<char> CtrlLetter(int keyCode, bool ctrlHeld);

}  // namespace plover51
