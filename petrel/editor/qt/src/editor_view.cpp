/*
 * Turns Qt's key, mouse, wheel and focus events into calls on the TextEditor, which owns the
 * caret, selection and scroll position. A handler that moved the editor then calls refresh, which
 * copies the editor's state into the scroll bars and repaints; scrollContentsBy carries a user's
 * scrolling the other way. Font and cell size come from updateMetrics, and caretRect and
 * positionAt convert between cells and viewport pixels with them. Changes to the document arrive
 * through the observer calls, so the view registers on construction and unregisters on
 * destruction.
 */
#include "petrel/editor/qt/editor_view.h"

#include "petrel/editor/debug_session.h"
#include "petrel/editor/qt/fixed_font.h"
#include "petrel/editor/qt/source_view_host.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace petrel {

namespace {

// The key table's keys that move or switch; the rest arrive as characters.
struct KeyBinding {
    int key;
    EditorKey action;
};
constexpr KeyBinding kKeyBindings[] = {
    {Qt::Key_Left, EditorKey::Left},     {Qt::Key_Right, EditorKey::Right},       {Qt::Key_Up, EditorKey::Up},
    {Qt::Key_Down, EditorKey::Down},     {Qt::Key_Home, EditorKey::Home},         {Qt::Key_End, EditorKey::End},
    {Qt::Key_PageUp, EditorKey::PageUp}, {Qt::Key_PageDown, EditorKey::PageDown}, {Qt::Key_Insert, EditorKey::Insert},
    {Qt::Key_Delete, EditorKey::Delete},
};

// Keys that type a character of their own.
struct CharacterKey {
    int key;
    char c;
};
// Qt reports Shift+Tab as Key_Backtab, so it shares the tab character; keyPressEvent supplies the
// shift that tells the two apart.
constexpr CharacterKey kCharacterKeys[] = {
    {Qt::Key_Backspace, chars::Backspace}, {Qt::Key_Tab, chars::Tab},     {Qt::Key_Backtab, chars::Tab},
    {Qt::Key_Return, chars::Enter},        {Qt::Key_Enter, chars::Enter},
};

constexpr int kWheelStep = 120;   // units of rotation per line
constexpr int kDragDistance = 3;  // pixels the mouse moves before it selects

}  // namespace

// A null host becomes the shared empty one, so host_ can be used without a check. The document is
// held by reference and must outlive the view.
CEditorView::CEditorView(CEditorDoc &document, SourceViewHost *host, QWidget *parent)
    : QAbstractScrollArea(parent),
      document_(document),
      host_(host != nullptr ? *host : SourceViewHost::none()),
      editor_(document)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    document_.addObserver(this);
    // The flash time is a full on and off cycle, so each half lasts half of it: 1000 ms gives a
    // toggle every 500 ms. The floor of 100 keeps a flash time of 0 from making a timer that fires
    // without pause.
    caretBlink_.setInterval(std::max(QApplication::cursorFlashTime() / 2, 100));
    connect(&caretBlink_, &QTimer::timeout, this, [this] {
        caretShown_ = !caretShown_;
        viewport()->update(caretRect());
    });
    // fontSize_ is still 0, below the range of font sizes, so this first call is sure to build the
    // font.
    updateMetrics();
}

CEditorView::~CEditorView() { document_.removeObserver(this); }

void CEditorView::updateMetrics()
{
    const int size = clampedFontSize(document_.environment());
    if (size != fontSize_) {
        fontSize_ = size;
        font_ = fixedPitchFont(size, logicalDpiY());
        // Every character takes the width of an "H", whole pixels, so that
        // columns and pixels stay in step along a line.
        const double advance = QFontMetricsF(font_).horizontalAdvance(QLatin1Char('H'));
        // An advance of 7.8 gives cells of 8 pixels and a letter spacing of 0.2. Without that
        // spacing, drawn text would drift away from the caret along a long line.
        charWidth_ = std::max(1, static_cast<int>(std::lround(advance)));
        font_.setLetterSpacing(QFont::AbsoluteSpacing, charWidth_ - advance);
        lineHeight_ = std::max(1, QFontMetrics(font_).height());
        viewport()->setFont(font_);
    }
    const QSize area = viewport()->size();
    // Only whole cells count: a height of 205 with lines of 16 gives 12 visible lines, the cut-off
    // one left out.
    editor_.setVisibleSize(area.height() / lineHeight_, (area.width() - marginWidth()) / charWidth_);
    refresh();
}

void CEditorView::refresh()
{
    // Setting a range or value makes the bars call scrollContentsBy. Unguarded, the vertical bar's
    // change would send the old horizontal value to the editor before its first column was copied
    // below.
    syncingScrollBars_ = true;
    // The range ends at the last line, so that line can be scrolled to the top. Ranges are set
    // before values because a scroll bar clamps its value to its range.
    verticalScrollBar()->setRange(0, document_.GetLineCount() - 1);
    verticalScrollBar()->setPageStep(editor_.visibleLines());
    verticalScrollBar()->setValue(editor_.topLine());
    horizontalScrollBar()->setRange(0, std::max(kHorizontalRange - 1, editor_.firstColumn()));
    horizontalScrollBar()->setPageStep(editor_.visibleColumns());
    horizontalScrollBar()->setValue(editor_.firstColumn());
    syncingScrollBars_ = false;
    // Showing the caret and restarting the timer keeps it solid while keys keep coming.
    caretShown_ = true;
    if (active_)
        caretBlink_.start();
    viewport()->update();
}

// The pixel distances are ignored: the editor takes both bar values and the whole viewport is
// redrawn.
void CEditorView::scrollContentsBy(int, int)
{
    if (syncingScrollBars_)
        return;
    editor_.scrollTo(verticalScrollBar()->value(), horizontalScrollBar()->value());
    viewport()->update();
}

void CEditorView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateMetrics();
}

// Metrics come first, so that scrolling to the program counter works with the current number of
// visible lines.
void CEditorView::OnUpdate()
{
    updateMetrics();
    DebugSession *session = host_.session();
    if (session != nullptr && session->started() && samePath(session->pcSourcePath(), document_.GetPathName()))
        ScrollToLine(session->pcLine());
}

void CEditorView::ScrollToLine(int line)
{
    editor_.ScrollToLine(line);
    refresh();
}

std::optional<TextPosition> CEditorView::FindNext(bool showMessage)
{
    const std::optional<TextPosition> found = editor_.FindNext(host_.lastSearch(), showMessage);
    refresh();
    return found;
}

void CEditorView::ReplaceSelection(const std::string &text)
{
    editor_.ReplaceSelection(text);
    refresh();
}

std::string CEditorView::title() const
{
    return document_.IsModified() ? document_.GetTitle() + " *" : document_.GetTitle();
}

void CEditorView::setActive(bool active)
{
    if (active == active_)
        return;
    active_ = active;
    if (active) {
        host_.setMainTitle(title());
        caretBlink_.start();
    } else {
        caretBlink_.stop();
    }
    caretShown_ = true;
    viewport()->update();
}

void CEditorView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    setActive(true);
}

void CEditorView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // A popup of the view (its context menu) leaves it the active view.
    if (event->reason() != Qt::PopupFocusReason)
        setActive(false);
}

bool CEditorView::focusNextPrevChild(bool) { return false; }  // Tab is a key of the editor

// The caret may lie beyond a text that became shorter, so the editor is clamped before refresh
// reads its position.
void CEditorView::textChanged()
{
    editor_.clampToText();
    refresh();
}

void CEditorView::modifiedChanged(bool modified)
{
    if (modified && active_)
        host_.setMainTitle(title());
}

QRect CEditorView::caretRect() const
{
    const TextPosition caret = editor_.caret();
    const int x = marginWidth() + (caret.column - editor_.firstColumn()) * charWidth_;
    const int y = (caret.line - editor_.topLine()) * lineHeight_;
    return {x, y, 2, lineHeight_};
}

// Division rounds down, so a point anywhere in a cell means that cell: x = 59 with cells of 8
// gives (59 - 16) / 8 = 5. Points in the margin or above the view count as the first visible
// column or line.
TextPosition CEditorView::positionAt(QPoint point) const
{
    const int column = editor_.firstColumn() + std::max(point.x() - marginWidth(), 0) / charWidth_;
    const int line = editor_.topLine() + std::max(point.y(), 0) / lineHeight_;
    return document_.clamped({column, line});
}

void CEditorView::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    // Alt combinations belong to the menus and accelerators.
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    if (key == Qt::Key_F3) {
        FindNext(true);
        return;
    }
    // Both tables are searched before the Ctrl branch and the event's text, since Backspace, Tab
    // and Enter also carry text and would otherwise be taken there.
    for (const KeyBinding &binding : kKeyBindings) {
        if (binding.key == key) {
            editor_.keyDown(binding.action, shift, ctrl);
            refresh();
            return;
        }
    }
    for (const CharacterKey &typed : kCharacterKeys) {
        if (typed.key == key) {
            editor_.character(typed.c, shift || key == Qt::Key_Backtab, ctrl);
            refresh();
            return;
        }
    }
    // Ctrl+C becomes 'C' - 'A' + 1 = 3. Combinations other than letters and the space bar go to
    // the base class.
    if (ctrl) {
        // Ctrl with a letter is the letter's control code, as a terminal has it.
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            editor_.character(static_cast<char>(key - Qt::Key_A + 1), shift, true);
        else if (key == Qt::Key_Space)
            editor_.character(' ', shift, true);
        else
            return QAbstractScrollArea::keyPressEvent(event);
        refresh();
        return;
    }
    const QString text = event->text();
    if (text.isEmpty()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    for (const QChar c : text) {
        // A source holds Latin-1 characters only.
        if (c.unicode() <= 0xFF)
            editor_.character(static_cast<char>(c.unicode()), shift, false);
    }
    refresh();
}

void CEditorView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    lastMouse_ = event->position().toPoint();
    editor_.click(positionAt(lastMouse_), event->modifiers() & Qt::ShiftModifier);
    refresh();
}

void CEditorView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        editor_.endMouseSelection();
        return;
    }
    const QPoint at = event->position().toPoint();
    // The distance is the sum of both axes: one pixel right and one down is ignored, two and one
    // counts. lastMouse_ stays put on ignored moves, so slow dragging still adds up.
    if ((at - lastMouse_).manhattanLength() < kDragDistance)
        return;
    lastMouse_ = at;
    editor_.dragTo(positionAt(at));
    refresh();
}

void CEditorView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        editor_.endMouseSelection();
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void CEditorView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseDoubleClickEvent(event);
    editor_.doubleClick(positionAt(event->position().toPoint()));
    refresh();
}

void CEditorView::wheelEvent(QWheelEvent *event)
{
    // The remainder is kept for devices that report small turns: two turns of 80 scroll nothing,
    // then one line, leaving 40. Division truncates towards zero, so both directions behave alike.
    wheelRest_ += event->angleDelta().y();
    const int lines = wheelRest_ / kWheelStep;
    wheelRest_ -= lines * kWheelStep;
    if (lines != 0) {
        editor_.scrollTo(editor_.topLine() - lines, editor_.firstColumn());
        refresh();
    }
    event->accept();
}

void CEditorView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createPopupMenu(this);
    // popup returns at once while the menu is still open, so the menu deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

bool CEditorView::autoScrollStep()
{
    if (!editor_.mouseSelecting() || printing_)
        return false;
    // A mouse resting outside the view sends no move events, so the cursor's position is asked for
    // at each step. Each axis moves by at most one cell, and both move beyond a corner.
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    const QRect area = viewport()->rect();
    const int lines = at.y() > area.bottom() ? 1 : at.y() < area.top() ? -1 : 0;
    const int columns = at.x() > area.right() ? 1 : at.x() < area.left() ? -1 : 0;
    if (lines != 0 || columns != 0) {
        editor_.MoveCaret(columns, lines);
        refresh();
    }
    // Also true while the mouse is inside the view, because the selection is still going on and
    // may leave it again.
    return true;
}

}  // namespace petrel
