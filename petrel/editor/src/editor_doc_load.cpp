/*
 * Converts between the bytes of a file and the document's text, in which each line ends in a
 * single CR and tabs are spread into blanks. ReadText builds the new text in a buffer of its own,
 * then replaces text, file image, line index and undo history together. WriteText hands the
 * current lines to the file image, which composes the bytes to save. Opening and saving wrap these
 * two with file access and messages, and set the path and the modified flag only after success.
 */
#include "petrel/editor/editor_doc.h"

#include "petrel/editor/editor_message.h"
#include "platform/files.h"
#include "platform/textfile.h"

#include <array>
#include <cerrno>
#include <cstring>

namespace petrel {

namespace {

// Marks the bytes that interrupt the run copy in ReadText; the bytes between them are copied in
// one go.
constexpr std::array<bool, 256> specialBytes()
{
    std::array<bool, 256> special{};
    special['\t'] = special['\r'] = special['\n'] = true;
    return special;
}

constexpr std::array<bool, 256> kSpecial = specialBytes();

}  // namespace

long long CEditorDoc::ReadText(std::string_view bytes)
{
    // A new buffer takes the text; the document changes only once it holds
    // all of it. Tabs may make the text longer than the file: the buffer then
    // grows rather than lose the file's tail.
    std::size_t capacity = bytes.size() + kLoadSpare;
    std::unique_ptr<char[]> buffer = allocate(capacity);
    std::size_t out = 0;
    std::size_t lineStart = 0;
    auto reserve = [&](std::size_t more) {
        if (!buffer || out + more <= capacity)
            return buffer != nullptr;
        // At least doubling keeps the number of copies low when a file holds many tabs.
        const std::size_t larger = std::max(capacity * 2, out + more + kLoadSpare);
        std::unique_ptr<char[]> grown = allocate(larger);
        if (grown)
            std::memcpy(grown.get(), buffer.get(), out);
        // After a failed allocation this stores null, which ends the main loop and leads to the
        // message below, with the document still holding its old text.
        buffer = std::move(grown);
        capacity = larger;
        return buffer != nullptr;
    };

    const int tabWidth = TabWidth();
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    while (buffer && p < end) {
        const char *run = p;
        while (p < end && !kSpecial[static_cast<unsigned char>(*p)])
            ++p;
        if (p > run && reserve(p - run)) {
            std::memcpy(buffer.get() + out, run, p - run);
            out += p - run;
        }
        if (p == end)
            break;
        const char c = *p++;
        if (c == '\t') {
            // Blanks up to the next tab stop of the 1-based column.
            const auto blanks = static_cast<std::size_t>(tabWidth - (out - lineStart) % tabWidth);
            // With a tab width of 4 and 5 characters already on the line, 4 - 5 % 4 gives 3
            // blanks. A tab that begins on a stop gets the full width.
            if (reserve(blanks)) {
                std::memset(buffer.get() + out, ' ', blanks);
                out += blanks;
            }
        } else if (c == '\n' && p - 2 >= bytes.data() && p[-2] == '\r') {
            // The LF of a CR LF: the CR has ended the line.
        } else if (reserve(1)) {
            // A lone CR, a lone LF and the CR of a CR LF all arrive here and become one CR.
            buffer[out++] = '\r';
            lineStart = out;
        }
    }
    if (!buffer) {
        showEditorMessage("Unable to allocate editor buffer.");
        return -1;
    }
    // The terminator is not counted in length_.
    buffer[out] = '\0';
    // The image needs the bytes before tab expansion, and the width used here, to tell on saving
    // which lines are still the same.
    image_.Take(std::string(bytes), tabWidth);
    buffer_ = std::move(buffer);
    capacity_ = capacity;
    length_ = out;
    RebuildLineIndex();
    // Undo steps of another text would corrupt this one.
    pending_ = {};
    ring_ = {};
    head_ = oldest_ = redoLimit_ = 0;
    // Observers hear of the change last, when text, line index and undo state fit together again.
    for (EditorDocObserver *observer : observers_)
        observer->textChanged();
    return static_cast<long long>(out);
}

std::string CEditorDoc::WriteText() const
{
    // The lines go over as views without their ends; Compose supplies those from the file image.
    std::vector<std::string_view> lines(static_cast<std::size_t>(GetLineCount()));
    for (int i = 0; i < GetLineCount(); ++i)
        lines[static_cast<std::size_t>(i)] = GetLine(i);
    return image_.Compose(lines);
}

bool CEditorDoc::OnOpenDocument(const std::string &path)
{
    // Each early return below leaves the document marked as not loaded.
    loaded_ = false;
    const platform::FileRead file = platform::readWholeFile(path, platform::kMaxTextFileBytes);
    if (!file.ok()) {
        showEditorMessage("Unable to open file: " + path + " (" + platform::readFailureText(file) + ")");
        return false;
    }
    if (ReadText(file.bytes) < 0)
        return false;
    // NUL bytes bring only a warning, and the document still opens.
    if (image_.HoldsNul())
        showEditorMessage(path + " holds NUL bytes and may not be a text file.", platform::IconKind::Warning);
    loaded_ = true;
    SetPathName(path);
    SetModifiedFlag(false);
    return true;
}

bool CEditorDoc::OnSaveDocument(const std::string &path)
{
    std::string bytes = WriteText();
    // After a failed save the image, the path and the modified flag stay as they were.
    if (platform::saveFile(path, bytes) != platform::FileError::None) {
        showEditorMessage("Unable to save file: " + path + "\n" + std::strerror(errno), platform::IconKind::Error);
        return false;
    }
    image_.Saved(std::move(bytes));
    SetPathName(path);
    SetModifiedFlag(false);
    return true;
}

}  // namespace petrel
