// Drawing the source view: the text with its selection, the margin with the
// simulator's marks, the caret.
#include "petrel/editor/debug_session.h"
#include "petrel/editor/qt/editor_view.h"
#include "petrel/editor/qt/source_view_host.h"

#include <QPaintEvent>
#include <QPainter>

namespace petrel {

namespace {

const QColor kMarginColor(0xC0, 0xC0, 0xC0);
const QColor kBreakpointColor(0xFF, 0x00, 0x00);
const QColor kProgramCounterColor(0x00, 0x00, 0xFF);

// The bytes of a line as Latin-1 characters; control characters show as a
// middle dot, so that every byte keeps its column.
QString displayText(std::string_view bytes)
{
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Without the cast, a byte from 0x80 up would be negative where char is signed, and would
        // pass for a control character.
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text[static_cast<qsizetype>(i)] = QChar(byte < 0x20 ? 0xB7 : byte);
    }
    return text;
}

}  // namespace

// The whole viewport is drawn on each event, in layers: white ground, text, margin, then the caret
// on top.
void CEditorView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.setFont(font_);
    painter.fillRect(viewport()->rect(), Qt::white);
    paintText(painter);
    paintMargin(painter);
    if (active_ && caretShown_) {
        const QRect caret = caretRect();
        // With the view scrolled sideways, a caret left of the first visible column would land in
        // the margin, so it is not drawn.
        if (caret.left() >= marginWidth())
            painter.fillRect(caret, Qt::black);
    }
}

void CEditorView::paintText(QPainter &painter)
{
    const int ascent = painter.fontMetrics().ascent();
    const TextPosition start = editor_.selectionStart();
    const TextPosition stop = editor_.selectionStop();
    const int height = viewport()->height();
    // Only the columns in sight are drawn, however long the line.
    const int firstColumn = editor_.firstColumn();
    // The two extra columns cover characters that the right edge cuts through.
    const int endColumn = firstColumn + editor_.visibleColumns() + 2;
    for (int row = 0, line = editor_.topLine(); row * lineHeight_ < height && line < document_.GetLineCount();
         ++row, ++line) {
        const std::string_view bytes = document_.GetLine(line);
        const int top = row * lineHeight_;
        // Draws columns from up to, but not including, to, cut to the visible range. With
        // firstColumn 10, a call for 4 to 15 draws columns 10 to 14, starting right at the margin.
        // An empty range draws nothing.
        auto draw = [&](int from, int to, bool selected) {
            from = std::max(from, firstColumn);
            to = std::min(to, endColumn);
            if (to <= from)
                return;
            const int x = marginWidth() + (from - firstColumn) * charWidth_;
            if (selected)
                painter.fillRect(QRect(x, top, (to - from) * charWidth_, lineHeight_), Qt::black);
            painter.setPen(selected ? Qt::white : Qt::black);
            painter.drawText(x, top + ascent, displayText(bytes.substr(from, to - from)));
        };
        // The part inside the selection: white on black.
        const int length = static_cast<int>(bytes.size());
        int from = length;
        int to = length;
        if (editor_.hasSelection() && line >= start.line && line <= stop.line) {
            from = line == start.line ? start.column : 0;
            to = line == stop.line ? stop.column : length;
        }
        draw(0, from, false);
        draw(from, to, true);
        draw(to, length, false);
    }
}

// The grey ground is drawn in any case; the marks need a started session that knows its source
// files.
void CEditorView::paintMargin(QPainter &painter)
{
    const int margin = marginWidth();
    painter.fillRect(0, 0, margin, viewport()->height(), kMarginColor);
    DebugSession *session = host_.session();
    if (session == nullptr || !session->started() || !session->knowsSourceFiles())
        return;
    const std::string &path = document_.GetPathName();
    const int first = editor_.topLine();
    const int last = std::min(first + viewport()->height() / lineHeight_ + 1, document_.GetLineCount());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBreakpointColor);
    // Leaves two pixels on either side in the tighter direction: a margin of 20 and lines of 16
    // give a dot of 12. Very small sizes still give 2.
    const int diameter = std::max(std::min(margin, lineHeight_) - 4, 2);
    for (int line = first; line < last; ++line) {
        if (!session->hasBreakpoint(path, line))
            continue;
        const int top = (line - first) * lineHeight_;
        painter.drawEllipse(QRect((margin - diameter) / 2, top + (lineHeight_ - diameter) / 2, diameter, diameter));
    }
    const int pcLine = session->pcLine();
    if (samePath(session->pcSourcePath(), path) && pcLine >= first && pcLine < last) {
        const int top = (pcLine - first) * lineHeight_;
        // Over a breakpoint the bar starts at the dot's centre: the dot's
        // left half stays in sight.
        const int left = session->hasBreakpoint(path, pcLine) ? margin / 2 : 1;
        // The bar is half a line high and ends one pixel short of the text. In a margin of 20 it
        // covers pixels 1 to 18, or 10 to 18 over a breakpoint.
        painter.fillRect(QRect(left, top + lineHeight_ / 4, margin - 1 - left, lineHeight_ / 2), kProgramCounterColor);
    }
}

}  // namespace petrel
