#pragma once
// What the TTY terminal shows of the bytes a board sends, and what a key
// typed into it sends.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace plover51 {

// The terminal's last line and its cursor, as a terminal keeps them: a
// carriage return takes the cursor back to the line's start, where what
// follows writes over the old characters; a line feed ends the line; a
// backspace steps back without erasing. So CR LF is one line break, and a
// progress count ended by CR rewrites itself in place. Printable
// characters and tabs show as they are, bytes from 0x80 as their Latin-1
// characters; NUL and every other control character are dropped, so none
// can cut or garble the text.
class TerminalLine {
public:
    // What to do to the pane: keep the first `keep` characters of its last
    // line and put `text` (UTF-8, '\n' between lines) in place of the rest.
    struct Change {
        std::size_t keep = 0;
        std::string text;
    };

    Change Receive(std::string_view bytes);
    // The pane was emptied: an empty line, the cursor at its start.
    void Clear();

    // The last line as the pane shows it, and the cursor's column in it.
    std::string text() const;
    std::size_t column() const { return column_; }

private:
    std::string line_;  // Latin-1, one byte per character
    std::size_t column_ = 0;
};

// A key pressed with Ctrl held: the letters A to Z (key codes 65 to 90)
// give the control characters 1 to 26; anything else nothing.
std::optional<char> CtrlLetter(int keyCode, bool ctrlHeld);

}  // namespace plover51
