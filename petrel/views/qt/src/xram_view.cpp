/*
 * Shows external RAM as a fixed grid of text lines with a caret, and opens the New Value dialog
 * for the byte at the caret. Scroll positions are whole lines and characters rather than pixels,
 * so painting and hit testing add TopLine and LeftColumn to viewport cells. Caret moves go through
 * SetCaret, which clamps, scrolls and repaints. The text is formatted from the simulator at each
 * paint, so OnUpdate only has to renew the metrics and ask for a repaint.
 */
#include "petrel/views/qt/xram_view.h"

#include "petrel/editor/qt/fixed_font.h"
#include "petrel/shell/qt/petrel_app.h"
#include "petrel/views/qt/new_value_dlg.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace petrel {

namespace {

constexpr int kCaretWidth = 2;  // two window borders

}  // namespace

CXramView::CXramView(CPetrelApp &app, QWidget *parent) : QAbstractScrollArea(parent), app_(app)
{
    setFocusPolicy(Qt::StrongFocus);
    // With both bars always on, a change of range does not show or hide a bar and so does not
    // alter the viewport size that the ranges are computed from.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setCursor(Qt::IBeamCursor);
    UpdateMetrics();
}

// Room for a full line and two spare characters, by 16 lines.
QSize CXramView::sizeHint() const { return {(kLineWidth + 2) * charWidth_, 16 * lineHeight_}; }

// Counts whole lines only and never gives less than 1, so page steps and caret scrolling work in a
// tiny viewport too.
int CXramView::VisibleRows() const { return std::max(1, viewport()->height() / lineHeight_); }

int CXramView::VisibleColumns() const { return std::max(1, viewport()->width() / charWidth_); }

int CXramView::TopLine() const { return verticalScrollBar()->value(); }

int CXramView::LeftColumn() const { return horizontalScrollBar()->value(); }

// The scroll bars count lines and characters.
void CXramView::UpdateMetrics()
{
    const int size = app_.GetSettings().fontSize;
    // The font is rebuilt only when the setting has changed, but the ranges are renewed on every
    // call because the viewport may have been resized.
    if (size != fontSize_) {
        fontSize_ = size;
        font_ = fixedPitchFont(size, logicalDpiY());
        viewport()->setFont(font_);
    }
    const QFontMetrics metrics(font_);
    charWidth_ = std::max(1, metrics.horizontalAdvance(QLatin1Char('H')));
    lineHeight_ = std::max(1, metrics.height());
    // The last scroll position puts the final line at the bottom: a viewport of 320 pixels with
    // lines of 16 shows 20 lines, so the range is 0 to 4076.
    verticalScrollBar()->setRange(0, std::max(0, kLineCount - VisibleRows()));
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(VisibleRows());
    horizontalScrollBar()->setRange(0, std::max(0, kLineWidth - VisibleColumns()));
    horizontalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setPageStep(VisibleColumns());
}

void CXramView::OnUpdate()
{
    UpdateMetrics();
    viewport()->update();
}

void CXramView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.setFont(font_);
    const QFontMetrics metrics(font_);
    const CSimulator &sim = app_.Simulator();
    const int top = TopLine();
    // One line more than VisibleRows is drawn, to fill a partly visible line at the bottom edge;
    // the limit keeps it from passing the last line of memory.
    const int last = std::min(kLineCount - 1, top + VisibleRows());
    painter.setPen(palette().color(QPalette::Text));
    for (int line = top; line <= last; ++line) {
        // Horizontal scrolling cuts the first LeftColumn() characters off the text, so drawing
        // starts at x 0.
        const QString text = QString::fromLatin1(sim.FormatXramRow(line)).mid(LeftColumn());
        painter.drawText(0, (line - top) * lineHeight_ + metrics.ascent(), text);
    }
    // The caret is drawn only while the view has the focus. Its place is relative to the scroll
    // position, so it falls outside the viewport when scrolled away.
    if (hasFocus()) {
        const int x = (caretColumn_ - LeftColumn()) * charWidth_;
        const int y = (caretLine_ - top) * lineHeight_;
        painter.fillRect(x, y, kCaretWidth, lineHeight_, palette().color(QPalette::Text));
    }
}

void CXramView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateMetrics();
}

// The distances are ignored because the bars count lines and characters, not pixels. A full
// repaint reads the new positions from the bars.
void CXramView::scrollContentsBy(int, int) { viewport()->update(); }

// Both focus handlers repaint because paintEvent shows or hides the caret by the focus.
void CXramView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void CXramView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// Callers may pass positions out of range, as the arrow keys do at the edges. The column may be
// kLineWidth, just after the last character, while the line stops at kLineCount - 1.
void CXramView::SetCaret(int column, int line)
{
    caretColumn_ = std::clamp(column, 0, kLineWidth);
    caretLine_ = std::clamp(line, 0, kLineCount - 1);
    ScrollToCaret();
    viewport()->update();
}

void CXramView::ScrollToCaret()
{
    QScrollBar *vertical = verticalScrollBar();
    if (caretLine_ < vertical->value())
        vertical->setValue(caretLine_);
    else if (caretLine_ >= vertical->value() + VisibleRows())
        vertical->setValue(caretLine_ - VisibleRows() + 1);
    QScrollBar *horizontal = horizontalScrollBar();
    if (caretColumn_ < horizontal->value())
        horizontal->setValue(caretColumn_);
    else if (caretColumn_ >= horizontal->value() + VisibleColumns())
        horizontal->setValue(caretColumn_ - VisibleColumns() + 1);
}

void CXramView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    // The division gives the cell within the viewport, and the scroll position makes it a cell of
    // the whole text. A click past the end of the text is clamped by SetCaret.
    SetCaret(at.x() / charWidth_ + LeftColumn(), at.y() / lineHeight_ + TopLine());
}

void CXramView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The caret is placed first, since EditCaretByte takes its address from the caret.
    mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        EditCaretByte(QString());
}

void CXramView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up: SetCaret(caretColumn_, caretLine_ - 1); break;
    case Qt::Key_Down: SetCaret(caretColumn_, caretLine_ + 1); break;
    case Qt::Key_PageUp:
        // The bar moves before the caret, by the same number of lines, so the caret keeps its
        // height on the screen until one of them reaches the start or end of memory. Moving the
        // caret alone would scroll only far enough to reveal it.
        verticalScrollBar()->setValue(TopLine() - VisibleRows());
        SetCaret(caretColumn_, caretLine_ - VisibleRows());
        break;
    case Qt::Key_PageDown:
        verticalScrollBar()->setValue(TopLine() + VisibleRows());
        SetCaret(caretColumn_, caretLine_ + VisibleRows());
        break;
    case Qt::Key_Left: SetCaret(caretColumn_ - 1, caretLine_); break;
    case Qt::Key_Right: SetCaret(caretColumn_ + 1, caretLine_); break;
    case Qt::Key_Home: SetCaret(0, caretLine_); break;
    // Goes to the column count of the viewport, cut to kLineWidth by SetCaret when the viewport is
    // wider than a line.
    case Qt::Key_End: SetCaret(VisibleColumns(), caretLine_); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: EditCaretByte(QString()); break;
    default:
        if (const QString typed = TypedCharacter(*event); !typed.isEmpty()) {
            EditCaretByte(typed);
            break;
        }
        QAbstractScrollArea::keyPressEvent(event);
        // Keys not used here return before accept(), so the base class decides whether the event
        // is taken.
        return;
    }
    event->accept();
}

void CXramView::EditCaretByte(const QString &initial)
{
    // The address is fixed before the dialog opens and copied into the callback, so the value goes
    // to the byte named in the caption even if the caret moves.
    const std::int32_t address = CSimulator::XramCaretToOffset(caretColumn_, caretLine_);
    // At least four digits, padded with zeros and in capitals: address 0x1a reads 001A.
    const QString hex = QStringLiteral("%1").arg(address, 4, 16, QLatin1Char('0')).toUpper();
    AskNewValue(app_, this, QStringLiteral("External RAM - ") + hex, initial, RadixHexadecimal,
                [this, address](const std::string &text) {
                    // The text is read as hexadecimal whatever the default radix is, the same
                    // radix that AskNewValue is given.
                    return app_.Simulator().SetXramText(address, text, RadixHexadecimal);
                });
}

}  // namespace petrel
