// Printing a source: a header with its name and the page number over a
// rule, then the page's lines, in the view's font at the printer's
// resolution.
#include "petrel/editor/print_layout.h"
#include "petrel/editor/qt/editor_view.h"
#include "petrel/editor/qt/fixed_font.h"

#include <QPainter>
#include <QPrinter>

namespace petrel {

// Returns false only if the painter cannot begin on the printer. printing_ is set for the whole
// run and cleared on both outcomes, so a return added in between must clear it too.
bool CEditorView::print(QPrinter &printer)
{
    printing_ = true;
    QPainter painter;
    const bool started = painter.begin(&printer);
    if (started) {
        const QFont font = fixedPitchFont(clampedFontSize(document_.environment()), printer.resolution());
        painter.setFont(font);
        const QFontMetrics metrics(font, &printer);
        // Pixels of the printer; the painter's origin is the printable area's corner.
        const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
        const QRect printable = printer.pageRect(QPrinter::DevicePixel).toRect();
        const PrintPage page{paper.width(), printable.height(), printer.resolution(), printable.left() - paper.left(),
                             paper.right() - printable.right()};
        const PrintLayout layout = layoutPages(document_.GetLineCount(), metrics.height(), metrics.leading(), page);
        // The layout measures its left margin from the paper's edge, the painter from the
        // printable area. A margin of 300 with 50 unprintable pixels puts the text at 250.
        const int left = layout.leftMargin - page.physicalLeft;
        const int ascent = metrics.ascent();
        // A page number of 0 means that no range was chosen. A range past the end is cut: pages 2
        // to 9 of a 5-page source print 2 to 5.
        const int firstPage = printer.fromPage() > 0 ? printer.fromPage() : 1;
        const int lastPage = printer.toPage() > 0 ? std::min(printer.toPage(), layout.pageCount) : layout.pageCount;
        for (int number = firstPage; number <= lastPage; ++number) {
            // Beginning the painter has already opened the first sheet; a new page before it would
            // leave a blank one.
            if (number > firstPage)
                printer.newPage();
            const std::string header = printHeader(document_.GetPathName(), document_.GetTitle(), number);
            painter.drawText(left, layout.headerTop() + ascent, QString::fromLatin1(header.data(), header.size()));
            painter.drawLine(left, layout.ruleTop(), left + layout.printableWidth, layout.ruleTop());
            const int first = (number - 1) * layout.linesPerPage;
            const int end = std::min(first + layout.linesPerPage, document_.GetLineCount());
            for (int line = first; line < end; ++line) {
                const std::string_view text = document_.GetLine(line);
                const int top = layout.textTop() + (line - first) * layout.lineHeight;
                painter.drawText(left, top + ascent, QString::fromLatin1(text.data(), text.size()));
            }
        }
        painter.end();
    }
    printing_ = false;
    return started;
}

}  // namespace petrel
