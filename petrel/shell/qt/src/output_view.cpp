/*
 * Shows the shell's output list as scrollable fixed-pitch text with one selectable line, and opens
 * the source a line refers to on double click or Enter. The text stays in the host's list, and
 * painting and selection read it afresh. UpdateMetrics derives cell size and scroll ranges from
 * the list, font and viewport, so it has to run after one of them changes. A selectedLine_ of -1
 * means no selection, and it also decides whether ScrollToEnd moves the view.
 */
#include "petrel/shell/qt/output_view.h"

#include "petrel/editor/qt/fixed_font.h"
#include "petrel/shell/source_reference.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <limits>

namespace petrel {

namespace {

const QColor kSelectionBand(0x00, 0x00, 0x80);

}  // namespace

COutputView::Host::~Host() = default;

COutputView::COutputView(Host &host, QWidget *parent) : QAbstractScrollArea(parent), host_(host)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
    UpdateMetrics();
}

QSize COutputView::sizeHint() const { return {80 * charWidth_, 8 * lineHeight_}; }

// At least one, so that paging moves even in a viewport shorter than a line.
int COutputView::PageLines() const { return std::max(1, viewport()->height() / lineHeight_); }

void COutputView::UpdateMetrics()
{
    const int size = host_.FontSize();
    // fontSize_ caches the last size, so the font is rebuilt when the setting changes and not on
    // each resize.
    if (size != fontSize_) {
        fontSize_ = size;
        font_ = fixedPitchFont(size, logicalDpiY());
        viewport()->setFont(font_);
    }
    const COutputList &list = host_.OutputList();
    if (list.GetCount() == 0)
        selectedLine_ = selectedColumn_ = -1;
    const QFontMetrics metrics(font_);
    // Both cell sizes are divisors elsewhere and so must not be zero.
    charWidth_ = std::max(1, metrics.horizontalAdvance(QLatin1Char('H')));
    lineHeight_ = std::max(1, metrics.height());

    const int pageWidth = viewport()->width() / charWidth_ * charWidth_;
    const int pageHeight = PageLines() * lineHeight_;
    // Ten spare columns follow the longest line: 100 characters at 8 pixels make 880, and a 600
    // pixel viewport then scrolls up to 280. The sums are done in long long, and range() clamps
    // them to what a scroll bar's int can hold.
    const long long totalWidth = (static_cast<long long>(list.GetLongestLength()) + 10) * charWidth_;
    const long long totalHeight = static_cast<long long>(list.GetCount()) * lineHeight_;
    auto range = [](long long total, int page) {
        return static_cast<int>(std::clamp<long long>(total - page, 0, std::numeric_limits<int>::max()));
    };
    horizontalScrollBar()->setRange(0, range(totalWidth, viewport()->width()));
    horizontalScrollBar()->setSingleStep(charWidth_);
    horizontalScrollBar()->setPageStep(std::max(charWidth_, pageWidth));
    verticalScrollBar()->setRange(0, range(totalHeight, viewport()->height()));
    verticalScrollBar()->setSingleStep(lineHeight_);
    verticalScrollBar()->setPageStep(pageHeight);
}

void COutputView::OnUpdate()
{
    UpdateMetrics();
    // The list may have shrunk since the line was chosen.
    if (selectedLine_ >= host_.OutputList().GetCount())
        selectedLine_ = selectedColumn_ = -1;
    viewport()->update();
}

void COutputView::ScrollToEnd()
{
    // A selection holds the view where it is when output arrives.
    if (selectedLine_ >= 0)
        return;
    // The maximum must include lines added since the last update.
    UpdateMetrics();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void COutputView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.setFont(font_);
    const COutputList &list = host_.OutputList();
    const int x = -horizontalScrollBar()->value();
    const int top = verticalScrollBar()->value();
    const int first = std::max(0, (event->rect().top() + top) / lineHeight_);
    const int last = std::min(list.GetCount() - 1, (event->rect().bottom() + top) / lineHeight_);
    const int ascent = QFontMetrics(font_).ascent();
    for (int line = first; line <= last; ++line) {
        const int y = line * lineHeight_ - top;
        const QString text = QString::fromStdString(list.GetLine(line));
        if (line == selectedLine_) {
            painter.fillRect(0, y, viewport()->width(), lineHeight_, kSelectionBand);
            painter.setPen(Qt::white);
        } else {
            painter.setPen(palette().color(QPalette::Text));
        }
        painter.drawText(x, y + ascent, text);
    }
}

void COutputView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateMetrics();
}

void COutputView::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    selectedColumn_ = (at.x() + horizontalScrollBar()->value()) / charWidth_;
    // A click below the last line gives an index past the list; JumpToSource checks for that.
    selectedLine_ = (at.y() + verticalScrollBar()->value()) / lineHeight_;
    viewport()->update();
}

void COutputView::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
    JumpToSource();
}

void COutputView::MoveSelection(int line)
{
    const int count = host_.OutputList().GetCount();
    if (count == 0)
        return;
    const int moved = line - selectedLine_;
    selectedLine_ = std::clamp(line, 0, count - 1);
    const int pageLines = PageLines();
    QScrollBar *bar = verticalScrollBar();
    const int topLine = bar->value() / lineHeight_;
    if (std::abs(moved) == pageLines)
        bar->setValue(bar->value() + (moved > 0 ? 1 : -1) * pageLines * lineHeight_);
    if (selectedLine_ < topLine)
        bar->setValue(selectedLine_ * lineHeight_);
    else if (selectedLine_ * lineHeight_ + lineHeight_ > bar->value() + viewport()->height())
        bar->setValue(selectedLine_ * lineHeight_ + lineHeight_ - viewport()->height());
    viewport()->update();
}

void COutputView::keyPressEvent(QKeyEvent *event)
{
    const int count = host_.OutputList().GetCount();
    switch (event->key()) {
    case Qt::Key_Up: MoveSelection(selectedLine_ - 1); break;
    case Qt::Key_Down: MoveSelection(selectedLine_ + 1); break;
    case Qt::Key_PageUp: MoveSelection(selectedLine_ - PageLines()); break;
    case Qt::Key_PageDown: MoveSelection(selectedLine_ + PageLines()); break;
    case Qt::Key_Home: MoveSelection(0); break;
    // With an empty list this passes -1, but MoveSelection returns before using it.
    case Qt::Key_End: MoveSelection(count - 1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: JumpToSource(); break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    event->accept();
}

void COutputView::JumpToSource()
{
    const COutputList &list = host_.OutputList();
    if (selectedLine_ < 0 || selectedLine_ >= list.GetCount())
        return;
    if (const std::optional<SourceReference> ref = ParseSourceReference(list.GetLine(selectedLine_)))
        host_.OpenSourceAtLine(ref->path, ref->line - 1);
}

}  // namespace petrel
