/*
 * Prints a document in three steps: its text is cut into lines with a style for each character,
 * the lines are spread over pages, and each page is painted row by row. Tabs are expanded in the
 * first step, so later steps can treat a character as one column. Page starts are worked out
 * before painting, since the footer names the total number of pages. Fonts and metrics are made
 * for the printer, so the layout is in the printer's own units.
 */
#include "plover51/editor/source_printer.h"

#include "plover51/editor/source_doc.h"
#include "plover51/editor/source_view.h"
#include "plover51/editor/syntax_lexer.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <Qsci/qsciscintilla.h>

#include <vector>

namespace plover51 {

namespace {

// Both members have the same length: the painter uses one index for a character and its style.
struct PrintLine {
    QByteArray text;                   // tabs expanded, line end removed
    std::vector<std::uint8_t> styles;  // one per character of text
};

// The document's lines, each with its styles where colours are wanted;
// comment state runs on from the document's first line.
std::vector<PrintLine> printLines(const ZSourceDoc &document, int first, int last, bool colour)
{
    const QByteArray all = document.text();
    const EditorSettings &settings = document.settings();
    const SyntaxRules rules(settings, document.keywords());
    // At least 1, because the tab expansion divides by it.
    const int tab = std::max(1, settings.tabSize);
    std::vector<PrintLine> lines;
    LineState state = OutsideComment;
    std::vector<std::uint8_t> raw;
    qsizetype position = 0;
    // The second half of the condition lets an empty document through once, so it still gives one
    // empty line. A text that ends with a line end gets no extra empty line after it.
    for (int line = 0; position < all.size() || (position == all.size() && line == 0); ++line) {
        qsizetype end = position;
        while (end < all.size() && all[end] != '\n' && all[end] != '\r')
            ++end;
        const std::string_view text(all.constData() + position, static_cast<std::size_t>(end - position));
        qsizetype next = end;
        if (next < all.size() && all[next] == '\r')
            ++next;
        // Takes "\r\n" as one line end, and a lone "\n" or "\r" as one as well.
        if (next < all.size() && all[next] == '\n' && (next == end || all[end] == '\r'))
            ++next;
        raw.assign(text.size(), DefaultStyle);
        // Lines before the first wanted one are coloured too, though not kept: a comment opened
        // above a printed selection must still colour its lines.
        if (colour && rules.colouring())
            state = rules.colourLine(text, state, raw.data());
        if (line >= first && (last < 0 || line <= last)) {
            PrintLine out;
            for (std::size_t i = 0; i < text.size(); ++i) {
                // Fills up to the next tab stop, counted in the expanded text: with a tab size of
                // 4, "ab" and a tab give 4 - 2 % 4 = 2 spaces. Each space takes the tab's style,
                // which keeps text and styles equally long.
                const int count = text[i] == '\t' ? tab - static_cast<int>(out.text.size()) % tab : 1;
                for (int k = 0; k < count; ++k) {
                    out.text.append(text[i] == '\t' ? ' ' : text[i]);
                    out.styles.push_back(raw[i]);
                }
            }
            lines.push_back(std::move(out));
        }
        if (last >= 0 && line >= last)
            break;
        // Nothing was consumed, which happens with the empty document; going on would not advance.
        if (next == position)
            break;
        position = next;
        if (position == all.size())
            break;
    }
    return lines;
}

}  // namespace

QDateTime PrintHeaderTime(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || info.suffix().isEmpty() || !info.exists())
        return QDateTime::currentDateTime();
    return info.lastModified();
}

int PrintSource(QPrinter &printer, const ZSourceDoc &document, const PrintRequest &request)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    // Built for the printer, so that line height and character width match the device sizes passed
    // to LayoutPage.
    const QFont font(EditorSettingsFont(document.settings()), &printer);
    painter.setFont(font);
    const QFontMetrics metrics(font, &printer);
    const bool header = !request.header.isEmpty();
    const PrintDevice device{printer.width(), printer.height(), printer.logicalDpiX(), printer.logicalDpiY()};
    const PageLayout layout =
        LayoutPage(device, request.margins, metrics.lineSpacing(), metrics.averageCharWidth(), header, true);
    const int h = layout.lineHeight;

    const std::vector<PrintLine> lines = printLines(document, request.firstLine, request.lastLine, request.colour);
    // Lengths are taken after tab expansion, as the rows are cut from the expanded text.
    std::vector<int> lengths;
    lengths.reserve(lines.size());
    for (const PrintLine &line : lines)
        lengths.push_back(static_cast<int>(line.text.size()));
    const std::vector<PageStart> pages = PaginateLines(lengths, layout.columns, layout.rowsPerPage);

    ZSyntaxLexer colours(document.settings(), document.keywords());
    const QString time = QLocale::system().toString(request.time, QLocale::ShortFormat);
    const int left = layout.bodyLeft;
    const int right = layout.bodyLeft + layout.bodyWidth;
    const int bottom = layout.bodyTop + layout.bodyHeight;
    painter.setBackgroundMode(Qt::TransparentMode);

    for (std::size_t page = 0; page < pages.size(); ++page) {
        if (page > 0 && !printer.newPage())
            break;
        painter.setPen(Qt::black);
        int y = layout.bodyTop;
        if (header) {
            const QRect top(left, y, layout.bodyWidth, h);
            painter.drawText(top, Qt::AlignLeft | Qt::AlignVCenter, request.header);
            painter.drawText(top, Qt::AlignRight | Qt::AlignVCenter, time);
            // The rule lies a quarter line below the header text: with h = 40 the text fills y to
            // y + 40 and the rule is at y + 50.
            painter.drawLine(left, y + h + h / 4, right, y + h + h / 4);
            y += layout.headerHeight;
        }
        const int footerTop = bottom - layout.footerHeight;
        painter.drawLine(left, footerTop + h / 4, right, footerTop + h / 4);
        painter.drawText(QRect(left, footerTop + 2 * (h / 4), layout.bodyWidth, h), Qt::AlignHCenter | Qt::AlignVCenter,
                         QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages.size()));

        // Rows from this page's start to the next page's.
        const PageStart from = pages[page];
        const PageStart to = page + 1 < pages.size() ? pages[page + 1] : PageStart{static_cast<int>(lines.size()), 0};
        for (int index = from.line; index < static_cast<int>(lines.size()); ++index) {
            const PrintLine &line = lines[static_cast<std::size_t>(index)];
            const int rows = RowsOfLine(static_cast<int>(line.text.size()), layout.columns);
            // A line split by a page break goes on at the row where the page before stopped; the
            // lines after it start at row 0.
            const int firstRow = index == from.line ? from.row : 0;
            const int endRow = index == to.line ? to.row : rows;
            for (int row = firstRow; row < endRow && row < rows; ++row) {
                // With 80 columns and a line of 200 characters, row 2 starts at 160 and has
                // min(80, 40) = 40 characters left.
                const int start = row * layout.columns;
                const int count = std::min(layout.columns, static_cast<int>(line.text.size()) - start);
                int x = left;
                const int baseline = y + metrics.ascent();
                // Neighbouring characters of one style are drawn as one run, and x moves on by the
                // run's measured width. Latin-1 turns each byte into one character, so the run
                // matches the style indexes.
                for (int i = start; i < start + count;) {
                    int j = i;
                    const std::uint8_t style = line.styles[static_cast<std::size_t>(i)];
                    while (j < start + count && line.styles[static_cast<std::size_t>(j)] == style)
                        ++j;
                    const QString run = QString::fromLatin1(line.text.constData() + i, j - i);
                    painter.setPen(request.colour ? colours.styleColour(style) : QColor(Qt::black));
                    painter.drawText(x, baseline, run);
                    x += metrics.horizontalAdvance(run);
                    i = j;
                }
                y += h;
            }
            // Also stops when the next page begins at row 0 of the next line, as nothing of that
            // line belongs here.
            if (index == to.line || (index + 1 == to.line && to.row == 0))
                break;
        }
    }
    painter.end();
    return static_cast<int>(pages.size());
}

}  // namespace plover51
