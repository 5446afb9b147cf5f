/*
 * Keeps a source's text in a gap buffer: one block whose free space forms a gap at gapStart_,
 * while lines_ holds the offset where each line starts. An edit moves the gap to its place, then
 * updates the bytes, length_ and line starts together, because lookups need all of them to agree.
 * Lines end in a single CR. The low-level insertAt and eraseRange stay silent; their callers
 * report through changed(). Reading can move the gap too, so a view from text() or GetLine() holds
 * only until the next call that moves it or edits.
 */
#include "petrel/editor/editor_doc.h"

#include "petrel/editor/editor_message.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace petrel {

namespace {

// Lines and columns are ints: no text may outgrow them.
constexpr std::size_t kMaxCapacity = 0x7FFF0000;

const char *const kBufferFull = "Text buffer full, unable to add character(s)";

}  // namespace

EditorDocObserver::~EditorDocObserver() = default;

CEditorDoc::CEditorDoc(EditorEnvironment &environment) : environment_(environment), buffer_(allocate(kNewCapacity))
{
    // A failed allocation is not reported here: OnNewDocument shows the message, and the edits do
    // nothing while buffer_ is null.
    if (buffer_)
        capacity_ = kNewCapacity;
}

CEditorDoc::~CEditorDoc() = default;

// Returns null for a capacity over the limit as well as for lack of memory. The two bytes beyond
// the capacity leave room for the zero that text() writes after a full buffer.
std::unique_ptr<char[]> CEditorDoc::allocate(std::size_t capacity)
{
    if (capacity > kMaxCapacity)
        return nullptr;
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[capacity + 2]);
    if (bytes)
        bytes[0] = '\0';
    return bytes;
}

bool CEditorDoc::OnNewDocument()
{
    if (!buffer_) {
        showEditorMessage("Unable to allocate memory for text buffer.", platform::IconKind::Error);
        return false;
    }
    return true;
}

void CEditorDoc::SetPathName(const std::string &path)
{
    path_ = path;
    const std::size_t slash = path.find_last_of('/');
    // "/src/a.a51" gives the title "a.a51"; a path without a slash is its own title.
    title_ = slash == std::string::npos ? path : path.substr(slash + 1);
}

void CEditorDoc::SetModifiedFlag(bool modified)
{
    // Observers hear of the flag only when it flips, whereas changed() sends textChanged for every
    // edit.
    if (modified == modified_)
        return;
    modified_ = modified;
    for (EditorDocObserver *observer : observers_)
        observer->modifiedChanged(modified);
}

void CEditorDoc::addObserver(EditorDocObserver *observer) { observers_.push_back(observer); }

void CEditorDoc::removeObserver(EditorDocObserver *observer) { std::erase(observers_, observer); }

void CEditorDoc::changed()
{
    SetModifiedFlag(true);
    for (EditorDocObserver *observer : observers_)
        observer->textChanged();
}

// Only the bytes between the old and new place move, so the text itself stays the same and const
// readers may call this. With "abcdef", the gap at 4 and 10 bytes long, a move to 1 shifts "bcd"
// from index 1 to 11. The areas may overlap, hence memmove.
void CEditorDoc::moveGap(std::size_t offset) const
{
    char *text = buffer_.get();
    const std::size_t gap = gapLength();
    if (offset < gapStart_)
        std::memmove(text + offset + gap, text + offset, gapStart_ - offset);
    else if (offset > gapStart_)
        std::memmove(text + gapStart_, text + gapStart_ + gap, offset - gapStart_);
    gapStart_ = offset;
}

std::string_view CEditorDoc::text() const
{
    if (!buffer_)
        return {};
    // With the gap at the end the text is one piece, and the zero falls outside its length.
    moveGap(length_);
    buffer_[length_] = '\0';
    return {buffer_.get(), length_};
}

std::string_view CEditorDoc::GetLine(int line) const
{
    if (line < 0 || line >= GetLineCount())
        return {};
    const std::size_t start = lines_.start(line);
    const auto length = static_cast<std::size_t>(GetLineLength(line));
    // A line the gap splits is joined by moving the gap to its end.
    if (gapStart_ > start && gapStart_ < start + length)
        moveGap(start + length);
    return {buffer_.get() + place(start), length};
}

int CEditorDoc::GetLineLength(int line) const
{
    if (line < 0 || line >= GetLineCount())
        return 0;
    const std::size_t end = line + 1 < GetLineCount() ? lines_.start(line + 1) - 1 : length_;
    return static_cast<int>(end - lines_.start(line));
}

char CEditorDoc::GetCharAt(TextPosition at) const
{
    if (at.line < 0 || at.line >= GetLineCount() || at.column < 0)
        return 0;
    const std::size_t offset = lines_.start(at.line) + at.column;
    // A column equal to the line's length is allowed and yields the CR, or 0 at the end of the
    // text.
    if (at.column > GetLineLength(at.line) || offset >= length_)
        return 0;
    return buffer_[place(offset)];
}

TextPosition CEditorDoc::clamped(TextPosition at) const
{
    at.line = std::clamp(at.line, 0, GetLineCount() - 1);
    // The line must be settled first, because the column's limit is that line's length.
    at.column = std::clamp(at.column, 0, GetLineLength(at.line));
    return at;
}

std::size_t CEditorDoc::offsetOf(TextPosition at) const
{
    at = clamped(at);
    return lines_.start(at.line) + at.column;
}

TextPosition CEditorDoc::positionOf(std::size_t offset) const
{
    offset = std::min(offset, length_);
    const int line = lines_.lineOf(offset);
    return {static_cast<int>(offset - lines_.start(line)), line};
}

int CEditorDoc::TabWidth() const { return clampedTabWidth(environment_); }

// Columns count from 1 here: at width 8, columns 1 to 8 lead to 9, and 9 leads to 17.
int CEditorDoc::NextTabStop(int column) const
{
    const int width = TabWidth();
    return width * ((column - 1) / width + 1) + 1;
}

// A column already on a stop goes to the one before: at width 8, 12 gives 9, 9 gives 1, and 1
// stays 1.
int CEditorDoc::PrevTabStop(int column) const
{
    const int width = TabWidth();
    int stop = width * ((column - 1) / width) + 1;
    if (stop == column)
        stop -= width;
    return std::max(stop, 1);
}

// Adds at least kGrowStep. On failure the old buffer and its text stay untouched.
bool CEditorDoc::GrowBuffer(std::size_t request)
{
    const std::size_t capacity = capacity_ + std::max(request, kGrowStep);
    std::unique_ptr<char[]> bigger = allocate(capacity);
    if (!bigger)
        return false;
    // The text before the gap stays in front, the rest moves to the end.
    const std::size_t after = length_ - gapStart_;
    std::memcpy(bigger.get(), buffer_.get(), gapStart_);
    // With capacity 10, 6 bytes of text and the gap at 4, the last 2 bytes go from index 8 to
    // index 18 of a buffer of 20.
    std::memcpy(bigger.get() + capacity - after, buffer_.get() + capacity_ - after, after);
    buffer_ = std::move(bigger);
    capacity_ = capacity;
    return true;
}

// Checks nothing: the caller must have clamped the position and made sure that the bytes fit in
// the gap.
void CEditorDoc::insertAt(TextPosition at, std::string_view bytes)
{
    const std::size_t offset = lines_.start(at.line) + at.column;
    moveGap(offset);
    std::memcpy(buffer_.get() + offset, bytes.data(), bytes.size());
    gapStart_ += bytes.size();
    length_ += bytes.size();

    // Lines after the place move up; each inserted line end starts a line.
    const auto delta = static_cast<std::ptrdiff_t>(bytes.size());
    if (bytes.find('\r') == std::string_view::npos) {
        lines_.shiftAfter(at.line, delta);
        return;
    }
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r')
            starts.push_back(offset + i + 1);
    }
    lines_.insertAfter(at.line, starts, delta);
}

// Needs from < to, with to no greater than length_.
void CEditorDoc::eraseRange(std::size_t from, std::size_t to)
{
    // Lines whose end goes join their successor; the rest move down.
    const int line = lines_.lineOf(from);
    const auto delta = -static_cast<std::ptrdiff_t>(to - from);
    // With the gap at the range, the range's bytes follow it and the gap
    // takes them in.
    moveGap(from);
    if (std::memchr(buffer_.get() + from + gapLength(), '\r', to - from) == nullptr)
        lines_.shiftAfter(line, delta);
    else
        lines_.eraseAfter(line, to, delta);
    // This comes last because the search above still needs the old gap length; the shorter text is
    // what widens the gap over the erased bytes.
    length_ -= to - from;
}

// Never grows the buffer itself, so callers try that first. It refuses once free space falls below
// kReserve.
bool CEditorDoc::insertChar(TextPosition at, char c)
{
    if (freeSpace() < kReserve) {
        showEditorMessage(kBufferFull);
        return false;
    }
    insertAt(at, std::string_view(&c, 1));
    return true;
}

// Returns the number of characters put in, which for a tab is its blanks, or 0 if nothing was.
// Control characters other than CR and tab are dropped.
int CEditorDoc::TypeChar(char c, TextPosition at, bool overwrite)
{
    if (!buffer_)
        return 0;
    at = clamped(at);
    const auto code = static_cast<unsigned char>(c);
    if (c == '\r') {
        const int lines = GetLineCount();
        InsertNewlineAt(at);
        return GetLineCount() - lines;
    }
    if (code < 0x20 && c != '\t')
        return 0;
    // A failed growth is not an error yet: the checks against kReserve below decide whether the
    // remaining room will do.
    if (freeSpace() < kLowWater)
        GrowBuffer(kGrowStep);
    if (c == '\t') {
        // The position counts from 0 and tab stops from 1, hence the added ones. At width 8,
        // column 3 gives 9 - 4 = 5 blanks and leads to column 8.
        const int blanks = std::min(NextTabStop(at.column + 1) - (at.column + 1), kMaxTabBlanks);
        if (freeSpace() < kReserve + blanks) {
            showEditorMessage(kBufferFull);
            return 0;
        }
        insertAt(at, std::string(blanks, ' '));
        changed();
        return blanks;
    }
    // At the end of a line overwriting turns into inserting, so the CR is never replaced and the
    // line starts stay valid.
    if (overwrite && at.column < GetLineLength(at.line)) {
        buffer_[place(offsetOf(at))] = c;
    } else if (!insertChar(at, c)) {
        return 0;
    }
    changed();
    return 1;
}

// At a line's end this removes the CR and joins the next line; at the end of the text it does
// nothing.
void CEditorDoc::DeleteCharAt(TextPosition at)
{
    const std::size_t offset = offsetOf(at);
    if (offset >= length_)
        return;
    eraseRange(offset, offset + 1);
    changed();
}

void CEditorDoc::InsertNewlineAt(TextPosition at)
{
    if (!buffer_)
        return;
    if (freeSpace() < kLowWater)
        GrowBuffer(kGrowStep);
    if (insertChar(clamped(at), '\r'))
        changed();
}

// Feeds the text through TypeChar, so tabs expand to the next stop, an LF is dropped, and
// observers are told after each accepted character.
bool CEditorDoc::InsertString(TextPosition at, std::string_view text)
{
    if (!buffer_)
        return false;
    if (freeSpace() < text.size() + kReserve && !GrowBuffer(text.size() + kReserve)) {
        showEditorMessage(kBufferFull);
        return false;
    }
    at = clamped(at);
    for (char c : text) {
        const int inserted = TypeChar(c, at, false);
        if (c == '\r')
            at = {0, at.line + 1};
        else
            at.column += inserted;
    }
    return true;
}

// Puts the text in as one block with a single notice to observers, and returns the position just
// behind it, or nullopt if nothing went in. "a\r\nb\nc" is stored as "a\rb\rc", and each tab
// becomes one blank.
std::optional<TextPosition> CEditorDoc::InsertText(TextPosition at, std::string_view text)
{
    if (!buffer_)
        return std::nullopt;
    std::string block;
    block.reserve(text.size());
    std::size_t tabs = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t') {
            ++tabs;
            block += ' ';
        } else if (c == '\n') {
            // LF alone ends a line; after CR it is the second half of one end.
            if (i == 0 || text[i - 1] != '\r')
                block += '\r';
        } else {
            block += c;
        }
    }
    const std::size_t room = block.size() + tabs * (TabWidth() - 1);
    if (freeSpace() < room)
        GrowBuffer(room);
    if (freeSpace() < room) {
        showEditorMessage("Insufficient room in text buffer.");
        return std::nullopt;
    }
    at = clamped(at);
    insertAt(at, block);
    changed();
    const std::size_t lastEnd = block.rfind('\r');
    if (lastEnd == std::string::npos)
        return TextPosition{at.column + static_cast<int>(block.size()), at.line};
    const auto ends = static_cast<int>(std::count(block.begin(), block.end(), '\r'));
    return TextPosition{static_cast<int>(block.size() - lastEnd - 1), at.line + ends};
}

// Offsets past the end are cut back, and an empty or reversed range returns before the document is
// marked as modified.
void CEditorDoc::DeleteRange(std::size_t from, std::size_t to)
{
    from = std::min(from, length_);
    to = std::min(to, length_);
    if (from >= to)
        return;
    eraseRange(from, to);
    changed();
}

}  // namespace petrel
