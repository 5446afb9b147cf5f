#include "plover51/board/terminal_text.h"

namespace plover51 {

std::string TerminalText(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        } else if (byte >= 0x20 && byte != 0x7F) {
            text += c;
        } else if (c == '\r' || c == '\n' || c == '\b' || c == '\t') {
            text += c;
        }
    }
    return text;
}

std::optional<char> CtrlLetter(int keyCode, bool ctrlHeld)
{
    if (!ctrlHeld || keyCode < 'A' || keyCode > 'Z')
        return std::nullopt;
    return static_cast<char>(keyCode - 64);
}

}  // namespace plover51
