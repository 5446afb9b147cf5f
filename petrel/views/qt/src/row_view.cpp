/*
 * Draws rows of text in a scrolling viewport and turns mouse and keyboard input into a selected
 * cell, a popup menu or an edit. A derived class supplies the rows through RowCount, RowText and
 * ValueStart and takes changes through SetRowText and SetRowRadix. UpdateMetrics turns the font
 * and row count into cell sizes and scroll ranges, all in pixels, which painting, hit testing and
 * scrolling then share. OnUpdate therefore has to run whenever the rows or the font setting
 * change.
 */
#include "petrel/views/qt/row_view.h"

#include "petrel/editor/qt/fixed_font.h"
#include "petrel/shell/qt/main_frame.h"
#include "petrel/shell/qt/petrel_app.h"
#include "petrel/views/qt/new_value_dlg.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace petrel {

namespace {

const QColor kSelectionBand(0x00, 0x00, 0x80);
const QColor kSelectionText(0x00, 0x00, 0xFF);
constexpr int kTotalColumns = 10;

}  // namespace

// The metrics are not computed here: UpdateMetrics calls the virtual RowCount, which cannot reach
// the derived class while the base is being built. The derived constructor calls OnUpdate instead,
// as CWatchView does.
CRowView::CRowView(CPetrelApp &app, QWidget *parent) : QAbstractScrollArea(parent), app_(app)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
}

QSize CRowView::sizeHint() const { return {24 * charWidth_, 14 * lineHeight_}; }

// Counts whole rows only, and at least one, so that a page key still moves in a viewport lower
// than a line.
int CRowView::PageRows() const { return std::max(1, viewport()->height() / lineHeight_); }

int CRowView::PageColumns() const { return std::max(1, viewport()->width() / charWidth_); }

void CRowView::UpdateMetrics()
{
    // The font is rebuilt only when the setting differs from the size last used; the metrics and
    // ranges below are worked out on every call.
    const int size = app_.GetSettings().fontSize;
    if (size != fontSize_) {
        fontSize_ = size;
        font_ = fixedPitchFont(size, logicalDpiY());
        viewport()->setFont(font_);
    }
    const QFontMetrics metrics(font_);
    // The cell sizes are divisors in painting and hit testing, so neither may be 0.
    charWidth_ = std::max(1, metrics.horizontalAdvance(QLatin1Char('H')));
    lineHeight_ = std::max(1, metrics.height());
    const int totalWidth = kTotalColumns * charWidth_;
    const int totalHeight = RowCount() * lineHeight_;
    // The ranges are in pixels and stop where the last part of the content fills the viewport: 20
    // rows of 16 pixels in a viewport of 100 give 0 to 220. Content that fits gives the range 0 to
    // 0.
    horizontalScrollBar()->setRange(0, std::max(0, totalWidth - viewport()->width()));
    horizontalScrollBar()->setSingleStep(charWidth_);
    horizontalScrollBar()->setPageStep(PageColumns() * charWidth_);
    verticalScrollBar()->setRange(0, std::max(0, totalHeight - viewport()->height()));
    verticalScrollBar()->setSingleStep(lineHeight_);
    verticalScrollBar()->setPageStep(PageRows() * lineHeight_);
}

void CRowView::OnUpdate()
{
    UpdateMetrics();
    viewport()->update();
}

// The furthest value start among the rows, so that the values line up. Rows answering -1 do not
// push it out, and the result is -1 when no row has a separate value.
int CRowView::ValueColumn() const
{
    int column = -1;
    for (int row = 0; row < RowCount(); ++row)
        column = std::max(column, ValueStart(row));
    return column;
}

void CRowView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.setFont(font_);
    const QFontMetrics metrics(font_);
    const int x = -horizontalScrollBar()->value();
    const int top = verticalScrollBar()->value();
    // Only the rows touching the exposed rectangle are drawn. With lines of 16 pixels, a scroll
    // position of 40 and a rectangle from 0 to 99, these are rows 2 to 8. An empty list makes last
    // -1 and the loop does not run.
    const int first = std::max(0, (event->rect().top() + top) / lineHeight_);
    const int last = std::min(RowCount() - 1, (event->rect().bottom() + top) / lineHeight_);
    const int valueX = x + ValueColumn() * charWidth_;
    for (int row = first; row <= last; ++row) {
        const int y = row * lineHeight_ - top;
        const std::string text = RowText(row);
        // The name as it stands, the value in the values' column.
        const int split = std::min(ValueStart(row), static_cast<int>(text.size()));
        // A negative split means that the row is not divided: the whole text is drawn as the name,
        // and valueX is not used for it.
        const QString name = QString::fromLatin1(split >= 0 ? text.substr(0, static_cast<std::size_t>(split)) : text);
        const QString value = QString::fromLatin1(split >= 0 ? text.substr(static_cast<std::size_t>(split)) : "");
        const int width = split >= 0 ? valueX - x + metrics.horizontalAdvance(value) : metrics.horizontalAdvance(name);
        if (row == selectedRow_) {
            // The band spans the viewport, and the brighter box over it covers just the text, from
            // the scrolled left edge to the end of the value. The band must be filled first or it
            // would hide the box.
            painter.fillRect(0, y, viewport()->width(), lineHeight_, kSelectionBand);
            painter.fillRect(x, y, width, lineHeight_, kSelectionText);
            painter.setPen(Qt::white);
        } else {
            painter.setPen(palette().color(QPalette::Text));
        }
        painter.drawText(x, y + metrics.ascent(), name);
        if (split >= 0)
            painter.drawText(valueX, y + metrics.ascent(), value);
    }
}

// The scroll ranges and page steps depend on the viewport size, so they are worked out again.
void CRowView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateMetrics();
}

// A point below the last row selects a row that does not exist: nothing is
// highlighted and editing ignores it.
void CRowView::SelectAt(const QPoint &point)
{
    // The scroll position turns a viewport point into a content point before the division: y 50 at
    // scroll position 40 with lines of 16 pixels is 90 / 16, row 5.
    selectedColumn_ = (point.x() + horizontalScrollBar()->value()) / charWidth_;
    selectedRow_ = (point.y() + verticalScrollBar()->value()) / lineHeight_;
    viewport()->update();
}

// Takes the cell as given, with no clamping and no scrolling. CWatchView::DeleteWatch relies on
// this to put the selection one past the last row.
void CRowView::SetSelection(int row, int column)
{
    selectedRow_ = row;
    selectedColumn_ = column;
    viewport()->update();
}

void CRowView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        SelectAt(event->position().toPoint());
}

// The right button selects on release, just before the popup opens, so that the menu's enabled
// state and its actions apply to the row under the pointer.
void CRowView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton)
        return;
    SelectAt(event->position().toPoint());
    ShowPopup(event->globalPosition().toPoint());
}

void CRowView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    SelectAt(event->position().toPoint());
    EditSelectedRow(QString());
}

// Moves each scroll bar by the least that brings the selected cell into view. Row 10 with lines of
// 16 pixels ends at 176; in a viewport of 100 scrolled to 0 the bar goes to 76, which puts the row
// at the bottom edge.
void CRowView::ScrollToSelection()
{
    QScrollBar *vertical = verticalScrollBar();
    const int y = selectedRow_ * lineHeight_;
    if (y < vertical->value())
        vertical->setValue(y);
    else if (y + lineHeight_ > vertical->value() + viewport()->height())
        vertical->setValue(y + lineHeight_ - viewport()->height());
    QScrollBar *horizontal = horizontalScrollBar();
    const int x = selectedColumn_ * charWidth_;
    if (x < horizontal->value())
        horizontal->setValue(x);
    else if (x + charWidth_ > horizontal->value() + viewport()->width())
        horizontal->setValue(x + charWidth_ - viewport()->width());
}

// Works on copies of the selection and clamps them after the switch, so the cases may step out of
// range. Enter and typed characters open the editor and return early; a key that is neither goes
// to the base class.
void CRowView::keyPressEvent(QKeyEvent *event)
{
    const int rows = RowCount();
    int row = selectedRow_;
    int column = selectedColumn_;
    bool page = false;
    switch (event->key()) {
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    case Qt::Key_PageUp:
        row -= PageRows();
        page = true;
        break;
    case Qt::Key_PageDown:
        row += PageRows();
        page = true;
        break;
    case Qt::Key_Left: --column; break;
    case Qt::Key_Right: ++column; break;
    case Qt::Key_Home: column = 0; break;
    case Qt::Key_End: column = PageColumns(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: EditSelectedRow(QString()); return;
    default:
        // A typed character starts an edit with that character as the initial text, while Enter
        // starts one with none.
        if (const QString typed = TypedCharacter(*event); !typed.isEmpty()) {
            EditSelectedRow(typed);
            return;
        }
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
    row = std::clamp(row, 0, std::max(0, rows - 1));
    // The column may equal kTotalColumns, one past the last cell. End asks for PageColumns() and
    // is cut to that limit in a wide viewport.
    column = std::clamp(column, 0, kTotalColumns);
    if (page && rows > PageRows()) {
        QScrollBar *bar = verticalScrollBar();
        // The direction comes from comparing the new row with selectedRow_, so the bar must move
        // before the selection is stored. ScrollToSelection afterwards corrects the position if
        // the row is still out of view.
        bar->setValue(bar->value() + (row > selectedRow_ ? 1 : -1) * PageRows() * lineHeight_);
    }
    const bool changed = row != selectedRow_ || column != selectedColumn_;
    selectedRow_ = row;
    selectedColumn_ = column;
    ScrollToSelection();
    if (changed)
        viewport()->update();
}

// The row number is copied into the callback, so the entered text goes to the row that was
// selected when the edit began. The callback hands back the string from SetRowText.
void CRowView::EditSelectedRow(const QString &initial)
{
    if (!HasSelectedRow())
        return;
    const int row = selectedRow_;
    AskNewValue(app_, this, CaptionPrefix() + QString::fromLatin1(RowText(row)).trimmed(), initial, TypedRadix(row),
                [this, row](const std::string &text) { return SetRowText(row, text); });
}

// The radix belongs to the row, but other views may show the same data, so all of them are
// refreshed.
void CRowView::SetSelectedRadix(int code)
{
    if (!HasSelectedRow())
        return;
    SetRowRadix(selectedRow_, code);
    app_.RefreshAllViews();
}

void CRowView::AddRadixActions(QMenu &menu)
{
    const char *names[] = {"Default", "Decimal", "Hexadecimal", "ASCII", "Binary"};
    // The position in names is the radix code passed to SetSelectedRadix and also the offset from
    // command::RadixDefault, so the order of the names must match both.
    for (int code = 0; code < 5; ++code) {
        QAction *action =
            menu.addAction(QString::fromLatin1(names[code]), this, [this, code] { SetSelectedRadix(code); });
        action->setObjectName(QString::number(command::RadixDefault + code));
        action->setEnabled(HasSelectedRow());
    }
}

// The base popup has the radix actions alone; CWatchView replaces it and adds them after its own.
// The menu is a local object, which works because exec returns only once the menu has closed.
void CRowView::ShowPopup(const QPoint &globalPos)
{
    QMenu menu(app_.MainFrame());
    menu.setObjectName(QStringLiteral("150"));
    AddRadixActions(menu);
    menu.exec(globalPos);
}

}  // namespace petrel
