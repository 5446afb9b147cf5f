// Printing: pages printed to a PDF offscreen and read back with poppler's
// tools (page count, where the text stands, its colours), the print
// dialog's options and the margins dialog.

#include "commands_fixture.h"

#include "plover51/editor/print_dialogs.h"
#include "plover51/editor/source_printer.h"

#include <QCheckBox>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

using namespace plover51;
using namespace plover51::test;

namespace {

// The helpers fall into two halves: numbered and printPdf make a document and its PDF, the others
// hand that PDF to an outside tool and parse what it gives back. They meet only in the file name
// within scratch, so a test that prints more than once gives each PDF a name of its own.
class PrintTest : public CommandsTest {
protected:
    // Lines "line 001" to "line N", each after a tab and an assembly
    // keyword.
    ZSourceDoc *numbered(int count)
    {
        std::string text;
        for (int i = 1; i <= count; ++i) {
            char line[32];
            // The three digits keep each label at eight characters, "line001:" to "line999:",
            // which the regular expressions and the tab arithmetic of the tests rely on.
            std::snprintf(line, sizeof line, "line%03d:\tnop\n", i);
            text += line;
        }
        return open(file("numbered.asm", text));
    }

    // Prints to a PDF on letter paper, the whole sheet painted on.
    int printPdf(const ZSourceDoc &document, const PrintRequest &request, const std::string &name)
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(scratch / name));
        printer.setPageSize(QPageSize(QPageSize::Letter));
        // With the full page the painter's origin is the corner of the sheet rather than of the
        // printable area, so a margin of 0 puts text at point 0 and wordAt can be compared with
        // the margins directly.
        printer.setFullPage(true);
        return PrintSource(printer, document, request);
    }

    static QString run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        // This also fails when the program could not be started, so a machine without the tools
        // shows the tool's name here before the parsed results go wrong.
        EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    int pdfPages(const std::string &name)
    {
        const QString info = run(QStringLiteral("pdfinfo"), {QString::fromStdString(scratch / name)});
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        // -1 keeps output without a page count apart from a real count.
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    // The text of each page, in order.
    QStringList pageTexts(const std::string &name)
    {
        QStringList pages =
            run(QStringLiteral("pdftotext"), {QString::fromStdString(scratch / name), QStringLiteral("-")})
                .split(QLatin1Char('\f'));
        // pdftotext ends each page with a form feed, so three pages split into four pieces, the
        // last one empty. Only that last piece goes: a blank page in the middle stays, and index i
        // remains page i + 1.
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }
    // The box, in points, of the first word that starts so; empty when
    // there is none.
    QRectF wordAt(const std::string &name, const QString &start)
    {
        const QString html =
            run(QStringLiteral("pdftotext"),
                {QStringLiteral("-bbox"), QString::fromStdString(scratch / name), QStringLiteral("-")});
        // The -bbox output has one element for each word, its corners in points from the top left
        // of the page. The start goes into the pattern unescaped, so it has to be plain text; as
        // nothing follows it in the pattern, "line001" also finds "line001:".
        const QRegularExpression word(
            QStringLiteral("<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">") +
            start);
        const QRegularExpressionMatch m = word.match(html);
        if (!m.hasMatch())
            return {};
        return QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                      QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
    }
    // Pixels of the first page that are clearly coloured, not grey.
    int colouredPixels(const std::string &name)
    {
        // pdftoppm adds ".png" to the prefix, and -singlefile keeps it from adding a page number
        // too, which makes the name of the image predictable. At 60 dots per inch a letter page is
        // 510 by 660 pixels.
        const std::string prefix = scratch / (name + "-page");
        run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
             QStringLiteral("1"), QStringLiteral("-singlefile"), QString::fromStdString(scratch / name),
             QString::fromStdString(prefix)});
        const QImage page(QString::fromStdString(prefix + ".png"));
        EXPECT_FALSE(page.isNull());
        int coloured = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                // Grey has equal channels, so black text and its smoothed edges have a spread near
                // 0, while pure blue (0, 0, 255) has 255. The threshold of 60 leaves out faint
                // tints.
                if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60)
                    ++coloured;
            }
        return coloured;
    }
};

}  // namespace

TEST_F(PrintTest, EveryLinePrintsOnceInOrderOverThePages)
{
    // Enough lines to need more than one page, which the page breaks and the page numbers are
    // checked on.
    ZSourceDoc *source = numbered(300);
    ASSERT_NE(source, nullptr);
    PrintRequest request;
    request.header = QStringLiteral("numbered.asm");
    const int pages = printPdf(*source, request, "all.pdf");
    ASSERT_GT(pages, 1);
    EXPECT_EQ(pdfPages("all.pdf"), pages);

    const QStringList texts = pageTexts("all.pdf");
    ASSERT_EQ(texts.size(), pages);
    // The counter runs on across the pages, so a line lost or repeated at a page break shows as a
    // mismatch on the page where it happens.
    int next = 1;
    const QRegularExpression numberedLine(QStringLiteral("line(\\d{3}):"));
    for (int page = 0; page < pages; ++page) {
        EXPECT_TRUE(texts[page].contains(QStringLiteral("numbered.asm"))) << page;
        EXPECT_TRUE(texts[page].contains(QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages))) << page;
        for (const QRegularExpressionMatch &m : numberedLine.globalMatch(texts[page]))
            EXPECT_EQ(m.captured(1).toInt(), next++) << "page " << page;
    }
    // One past the last line: without this, lines missing from the end would go unnoticed, as the
    // loop compares only what was printed.
    EXPECT_EQ(next, 301);
}

TEST_F(PrintTest, MarginsMoveTheTextByTenthsOfAnInch)
{
    ZSourceDoc *source = numbered(3);
    ASSERT_NE(source, nullptr);
    // Ten tenths are one inch, or 72 points, and five are 36. The first margin moves the text
    // right and the third moves it down, so the last case sets the third alone to show that the
    // two are not mixed up.
    const struct {
        PrintMargins margins;
        double left;
        double top;
    } cases[] = {
        {{0, 0, 0, 0}, 0, 0},
        {{10, 0, 0, 0}, 72, 0},
        {{5, 5, 5, 5}, 36, 36},
        {{0, 0, 10, 0}, 0, 72},
    };
    int n = 0;
    for (const auto &c : cases) {
        PrintRequest request;
        request.margins = c.margins;
        const std::string name = "margins" + std::to_string(n++) + ".pdf";
        ASSERT_EQ(printPdf(*source, request, name), 1);
        const QRectF first = wordAt(name, QStringLiteral("line001"));
        ASSERT_FALSE(first.isNull()) << name;
        // The horizontal tolerance is small, since only the glyph's own side bearing and rounding
        // come between the margin and the word; the vertical one is wider.
        EXPECT_NEAR(first.x(), c.left, 1.5) << name;
        // The first row's top, in the line's leading.
        EXPECT_NEAR(first.y(), c.top, 6) << name;
    }
}

TEST_F(PrintTest, ASelectionPrintsOnlyItsLinesFromPageOne)
{
    ZSourceDoc *source = numbered(300);
    ASSERT_NE(source, nullptr);
    PrintRequest request;
    // Request lines count from 0 and the last one is included: 149 to 151 are the labels 150, 151
    // and 152.
    request.firstLine = 149;
    request.lastLine = 151;
    ASSERT_EQ(printPdf(*source, request, "selection.pdf"), 1);
    const QStringList texts = pageTexts("selection.pdf");
    ASSERT_EQ(texts.size(), 1);
    QStringList numbers;
    for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("line(\\d{3})")).globalMatch(texts[0]))
        numbers.append(m.captured(1));
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("150"), QStringLiteral("151"), QStringLiteral("152")}));
}

TEST_F(PrintTest, ColourSyntaxPrintOffPrintsBlackWithTabsExpanded)
{
    ZSourceDoc *source = numbered(40);
    ASSERT_NE(source, nullptr);
    PrintRequest request;
    // A request left at its defaults prints in colour; the same request with only the colour
    // switched off then has to give no coloured pixel at all.
    ASSERT_EQ(printPdf(*source, request, "colour.pdf"), 1);
    EXPECT_GT(colouredPixels("colour.pdf"), 0);
    request.colour = false;
    ASSERT_EQ(printPdf(*source, request, "plain.pdf"), 1);
    EXPECT_EQ(colouredPixels("plain.pdf"), 0);
    // The tab after the eight characters of the label reaches column 12
    // (tab size 4); the next line is one row further down.
    const QRectF label = wordAt("plain.pdf", QStringLiteral("line001"));
    // The first "nop" in the output belongs to line001, so it can be measured against that label.
    const QRectF nop = wordAt("plain.pdf", QStringLiteral("nop"));
    const QRectF second = wordAt("plain.pdf", QStringLiteral("line002"));
    ASSERT_FALSE(label.isNull() || nop.isNull() || second.isNull());
    // An eighth of the label's width is one character of the fixed-pitch font. Column 8 is itself
    // a tab stop, so the tab goes on to 12: with a label 48 points wide, "nop" starts 72 points
    // from the label's left edge.
    EXPECT_NEAR(nop.left() - label.left(), 12 * label.width() / 8, 0.5);
    EXPECT_NEAR(nop.top(), label.top(), 0.5);
    EXPECT_GT(second.top(), label.bottom() - 1);
}

TEST_F(PrintTest, ThePrintDialogShowsAStoredMarginOutOfRangeAsZeroAndWritesItBack)
{
    // Twelve tenths lie beyond the one inch that the margin lists end at, so the dialog has no
    // entry for the stored value.
    WriteProfileInt(QStringLiteral("Printer Settings"), QStringLiteral("LeftMargin"), 12);
    WriteProfileInt(QStringLiteral("Printer Settings"), QStringLiteral("ColorSyntaxPrint"), 0);
    // Printing takes the stored values as they are.
    EXPECT_EQ(ReadPrintOptions().margins.left, 12);

    QPrinter printer(QPrinter::HighResolution);
    ZPrintDialog dialog(printer, true);
    // Only the left margin falls back to 0; the three that were not stored come out as 5.
    EXPECT_EQ(dialog.options().margins, (PrintMargins{0, 5, 5, 5}));
    EXPECT_FALSE(dialog.colourSwitch()->isChecked());
    EXPECT_EQ(dialog.printRange(), QAbstractPrintDialog::Selection);
    EXPECT_TRUE(dialog.testOption(QAbstractPrintDialog::PrintSelection));
    EXPECT_FALSE(dialog.testOption(QAbstractPrintDialog::PrintPageRange));

    // The margins dialog edits the options the print dialog writes.
    ZPrinterMarginsDlg margins(dialog.options());
    // Each list runs from 0 to 1 inch in tenths, so an entry's index is the margin's value: index
    // 3 reads "0.3" and index 10 reads "1".
    ASSERT_EQ(margins.combo(0)->count(), 11);
    EXPECT_EQ(margins.combo(0)->itemText(3), QStringLiteral("0.3"));
    EXPECT_EQ(margins.combo(0)->itemText(10), QStringLiteral("1"));
    EXPECT_EQ(margins.combo(1)->currentIndex(), 5);
    margins.combo(2)->setCurrentIndex(10);
    // Accepting has to come before takeOptions, which stores the margins together with the colour
    // switch. The left margin is then stored as 0, replacing the 12.
    margins.accept();
    dialog.colourSwitch()->setChecked(true);
    dialog.takeOptions();
    const PrintOptions stored = ReadPrintOptions();
    EXPECT_TRUE(stored.colour);
    EXPECT_EQ(stored.margins, (PrintMargins{0, 5, 10, 5}));

    QPrinter other(QPrinter::HighResolution);
    EXPECT_FALSE(ZPrintDialog(other, false).testOption(QAbstractPrintDialog::PrintSelection));
}
