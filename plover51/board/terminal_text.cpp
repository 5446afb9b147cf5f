/*
 * Edits one Latin-1 line the way a terminal does and reports the result as a tail for the pane to
 * replace. Receive carries line_ and column_ from one call to the next, so a line may arrive in
 * pieces.
 */
#include "plover51/board/terminal_text.h"

#include <algorithm>

namespace plover51 {

namespace {

bool isShown(unsigned char byte) { return byte >= 0x80 || (byte >= 0x20 && byte != 0x7F) || byte == '\t'; }

void appendUtf8(std::string &out, std::string_view latin1)
{
    for (char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            // Latin-1 codes equal the Unicode ones, so two bytes suffice: 0xE9 becomes 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
}

}  // namespace

TerminalLine::Change TerminalLine::Receive(std::string_view bytes)
{
    Change change;
    // Until the first line feed the pane's own last line is being changed:
    // only its characters from the first one written on need replacing.
    bool firstLine = true;
    std::size_t changedFrom = line_.size();
    // keep counts characters of line_, not UTF-8 bytes. With "abc" shown and the cursor at 3, a
    // backspace and X give keep 2 and text "X".
    const auto endLine = [&] {
        if (firstLine) {
            change.keep = std::min(changedFrom, line_.size());
            appendUtf8(change.text, std::string_view(line_).substr(change.keep));
            firstLine = false;
        } else {
            appendUtf8(change.text, line_);
        }
    };
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (isShown(byte)) {
            if (column_ < line_.size()) {
                line_[column_] = c;
                changedFrom = std::min(changedFrom, column_);
            } else {
                line_ += c;
            }
            ++column_;
        } else if (c == '\r') {
            column_ = 0;
        } else if (c == '\n') {
            endLine();
            change.text += '\n';
            line_.clear();
            column_ = 0;
        } else if (c == '\b') {
            if (column_ > 0)
                --column_;
        }
    }
    // The unfinished line goes out too; empty input gives keep at the full length and no text,
    // which changes nothing.
    endLine();
    return change;
}

void TerminalLine::Clear()
{
    line_.clear();
    column_ = 0;
}

std::string TerminalLine::text() const
{
    std::string out;
    appendUtf8(out, line_);
    return out;
}

std::optional<char> CtrlLetter(int keyCode, bool ctrlHeld)
{
    if (!ctrlHeld || keyCode < 'A' || keyCode > 'Z')
        return std::nullopt;
    return static_cast<char>(keyCode - 64);
}

}  // namespace plover51
