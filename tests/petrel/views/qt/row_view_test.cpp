// The register, port, memory and external-memory views, offscreen.
#include "views_test_support.h"

#include "petrel/shell/command_ids.h"
#include "petrel/views/qt/chip_views.h"
#include "petrel/views/qt/new_value_dlg.h"
#include "petrel/views/qt/watch_view.h"
#include "petrel/views/qt/xram_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <utility>

namespace petrel::test {
namespace {

using RowViews = PetrelViewsTest;

// What the New Value dialog showed; it is cancelled.
struct SeenDialog {
    QString caption;
    QString text;
};
// Arm this before the key press that opens the dialog, because the key press returns only after
// the dialog has closed. The hook keeps a reference to seen, which must therefore live until then.
// Rejecting the dialog leaves the simulator's value alone.
QPointer<QTimer> cancelNextNewValue(SeenDialog &seen)
{
    return guitest::onNextModal([&seen](QWidget *modal) {
        seen.caption = modal->windowTitle();
        // Without such an edit field, text keeps what it held before, so a reused SeenDialog could
        // show an older value.
        if (auto *edit = modal->findChild<QLineEdit *>(QStringLiteral("1004")))
            seen.text = edit->text();
        qobject_cast<QDialog *>(modal)->reject();
    });
}

// Gives a point one pixel inside the column and halfway down the row, counted from the top of the
// viewport without regard to scrolling. With a line height of 16, row 5 is hit at y = 5 * 16 + 8 =
// 88.
QPoint rowPoint(const CRowView &view, int row, int column = 1)
{
    return {column * view.characterWidth() + 1, row * view.lineHeight() + view.lineHeight() / 2};
}

// The first column from `from` on with text drawn in the row, -1 when none.
int firstInkColumn(const CRowView &view, const QImage &image, int row, int from)
{
    const int top = row * view.lineHeight();
    // Scans pixel columns from left to right over the full row height, so the leftmost dark pixel
    // decides. With characters 8 pixels wide, ink at x = 57 is reported as column 57 / 8 = 7.
    for (int x = from * view.characterWidth(); x < image.width(); ++x)
        for (int y = top; y < top + view.lineHeight(); ++y)
            if (qGray(image.pixel(x, y)) < 128)
                return x / view.characterWidth();
    return -1;
}

TEST_F(RowViews, RegisterValuesStandInOneColumnBehindTheWidestName)
{
    startWithViews();
    auto *view = open<CRegisterView>("Register");
    ASSERT_NE(view, nullptr);
    // Sixteen lines leave room for the registers and for a blank row 14, which the click below
    // uses to clear the selection.
    view->resize(40 * view->characterWidth(), 16 * view->lineHeight());
    app->Simulator().Cpu().WriteDirect(core51::ACC, 0x99);
    // Nothing selected: every row in the window's colours.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowPoint(*view, 14));
    // The ink search takes pixels with a grey value under 128 as text. The blue of a selected row
    // has a grey value of 39 and would be found as ink at once.
    ASSERT_FALSE(view->HasSelectedRow());
    const QImage image = view->viewport()->grab().toImage();
    // " DPTR  " is the widest name: every value starts at column 7.
    EXPECT_EQ(view->ValueColumn(), 7);
    for (int row = 0; row < view->RowCount(); ++row) {
        const std::string text = view->RowText(row);
        SCOPED_TRACE(text);
        // Two blanks end the name in the row text. For " A  153" that is position 2, and the
        // search from there must find the value drawn at column 7, although in the text itself it
        // starts at column 4.
        const std::size_t nameEnd = text.find("  ");
        ASSERT_NE(nameEnd, std::string::npos);
        EXPECT_EQ(firstInkColumn(*view, image, row, 0), 1);
        EXPECT_EQ(firstInkColumn(*view, image, row, static_cast<int>(nameEnd)), 7);
    }
    // The row texts stay as they are; the caption still shows one.
    EXPECT_EQ(view->RowText(0), " A  153");
}

TEST_F(RowViews, WatchValuesStandInOneColumnBehindTheWidestExpression)
{
    startWithViews();
    CSimulator &sim = app->Simulator();
    sim.SetWatchItem("B", WatchRegister, WatchByte, 0, "", 0, 0, 0, -1);
    sim.SetWatchItem("01000H", WatchExternalMemory, WatchByte, 0, "", 0, 0, 0, -1);
    // Too long to align: it stands as it is.
    sim.SetWatchItem("0000000000001000H", WatchExternalMemory, WatchByte, 0, "", 0, 0, 0, -1);
    auto *view = open<CWatchView>("Watch");
    ASSERT_NE(view, nullptr);
    view->resize(40 * view->characterWidth(), 8 * view->lineHeight());
    view->OnUpdate();
    // Nothing selected: every row in the window's colours.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowPoint(*view, 6));
    ASSERT_FALSE(view->HasSelectedRow());
    const QImage image = view->viewport()->grab().toImage();
    // "01000H" has six characters and one blank follows it, which puts the values at column 7.
    EXPECT_EQ(view->ValueColumn(), 7);
    // In row 2 the expression has 17 characters and runs past the value column, so a search from
    // column 6 meets its own text at 6 instead of a value at 7.
    const struct {
        int row;
        int from;  // a blank column of the row text behind the expression
        int ink;   // the first column drawn from there on
    } cases[] = {{0, 1, 7}, {1, 6, 7}, {2, 6, 6}};
    for (const auto &c : cases) {
        SCOPED_TRACE(view->RowText(c.row));
        EXPECT_EQ(firstInkColumn(*view, image, c.row, 0), 0);
        EXPECT_EQ(firstInkColumn(*view, image, c.row, c.from), c.ink);
    }
    EXPECT_EQ(view->RowText(0).substr(0, 6), "B     ");
}

TEST_F(RowViews, TypingOnARowOpensNewValueWithTheRowInTheCaption)
{
    startWithViews();
    auto *view = open<CRegisterView>("Register");
    ASSERT_NE(view, nullptr);
    app->Simulator().Cpu().WriteDirect(0x03, 0x2A);  // R3 of bank 0
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowPoint(*view, 5));
    ASSERT_EQ(view->SelectedRow(), 5);

    SeenDialog seen;
    // The hook works for one dialog only, so it is armed again before the Return key below. A
    // digit opens the dialog with itself as the text, while Return opens it empty.
    cancelNextNewValue(seen);
    QTest::keyClick(view, Qt::Key_5);
    EXPECT_EQ(seen.caption, "Register - R3  42");
    EXPECT_EQ(seen.text, "5");

    cancelNextNewValue(seen);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(seen.text, "");

    // OK stores the typed value in R3 of the current bank.
    app->Simulator().Cpu().WriteDirect(core51::PSW, 0x10);
    guitest::onNextModal([](QWidget *modal) {
        EXPECT_EQ(modal->windowTitle(), "Register - R3  0");
        modal->findChild<QLineEdit *>(QStringLiteral("1004"))->setText("55H");
        qobject_cast<QDialog *>(modal)->accept();
    });
    QTest::keyClick(view, Qt::Key_5);
    // PSW 0x10 selects register bank 2, whose registers start at 2 * 8 = 0x10, so R3 lies at 0x13.
    // The value at 0x03, set earlier through bank 0, is not the one edited.
    EXPECT_EQ(app->Simulator().Cpu().state().direct[0x13], 0x55);
    EXPECT_EQ(view->RowText(5), " R3  85");

    // A click below the last row selects nothing to edit.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowPoint(*view, 20));
    EXPECT_FALSE(view->HasSelectedRow());
    bool opened = false;
    // No dialog should come up here, so the hook is kept in a variable and deleted afterwards.
    // Left armed, it could reject a later dialog.
    QPointer<QTimer> watcher = guitest::onNextModal([&opened](QWidget *modal) {
        opened = true;
        qobject_cast<QDialog *>(modal)->reject();
    });
    QTest::keyClick(view, Qt::Key_7);
    // Gives a dialog that opens from a queued event the chance to appear before the test concludes
    // that there was none.
    QCoreApplication::processEvents();
    delete watcher;
    EXPECT_FALSE(opened);
}

TEST_F(RowViews, ATypedValueThatDoesNotEvaluateIsRefusedWithItsReason)
{
    startWithViews();
    auto *view = open<CRegisterView>("Register");
    ASSERT_NE(view, nullptr);
    app->Simulator().Cpu().WriteDirect(0x04, 0x2C);  // R4 of bank 0
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowPoint(*view, 6));
    QString note;
    // The note is read while the dialog is still up. Accepting Z leads to a message and leaves R4
    // at 44, which is 0x2C, so a failed evaluation must not store anything.
    guitest::onNextModal([&note](QWidget *modal) {
        note = modal->findChild<QLabel *>(QStringLiteral("radix"))->text();
        qobject_cast<QDialog *>(modal)->accept();
    });
    QTest::keyClick(view, Qt::Key_Z);
    EXPECT_EQ(prompter.messageTexts(), std::vector<std::string>{"Undefined symbol/label: Z"});
    EXPECT_EQ(view->RowText(6), " R4  44");
    EXPECT_TRUE(note.startsWith("Decimal")) << note.toStdString();

    // In hexadecimal, digits alone are hexadecimal, and the dialog says so.
    view->SetSelectedRadix(RadixHexadecimal);
    guitest::onNextModal([&note](QWidget *modal) {
        note = modal->findChild<QLabel *>(QStringLiteral("radix"))->text();
        qobject_cast<QDialog *>(modal)->accept();
    });
    // C alone is a digit here and becomes 0x0C; in decimal a lone letter was looked up as a
    // symbol, as Z was above.
    QTest::keyClick(view, Qt::Key_C);
    EXPECT_EQ(view->RowText(6), " R4  0C");
    EXPECT_TRUE(note.startsWith("Hexadecimal")) << note.toStdString();
}

TEST_F(RowViews, KeysTypedQuicklyAllReachTheNewValueDialog)
{
    startWithViews();
    auto *view = open<CRegisterView>("Register");
    auto *xram = open<CXramView>("XRAM");
    ASSERT_TRUE(view && xram);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowPoint(*view, 5));
    // Every New Value dialog that comes up: the keys still typed into the
    // main window (the window system gives the dialog the focus only a
    // moment later), then its text; each dialog is accepted.
    QString lateKeys;
    QStringList texts;
    // A repeating timer is used instead of a single hook, so that a second dialog opened by
    // mistake is also answered and adds an entry to texts.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (modal == nullptr || !modal->isVisible())
            return;
        // The keys are taken out of lateKeys before they are sent, so a later tick finds none left
        // and cannot type them twice. They go to the main window's handle and must still end up in
        // the dialog's edit field.
        for (const QChar c : std::exchange(lateKeys, QString()))
            QTest::keyClick(app->MainFrame()->windowHandle(), c.toLatin1());
        texts.append(modal->findChild<QLineEdit *>(QStringLiteral("1004"))->text());
        modal->accept();
    });
    answer.start(1);
    lateKeys = "5H";
    QTest::keyClick(view, Qt::Key_5);
    ASSERT_TRUE(guitest::processEventsUntil([&] { return !texts.isEmpty(); }));
    // The opening key supplies the first 5 and the two late keys the rest, so exactly one dialog
    // with the text 55H is expected.
    EXPECT_EQ(texts, QStringList{"55H"});
    EXPECT_EQ(app->Simulator().Cpu().state().direct[0x03], 0x55);
    // Meanwhile the main window ran no command of its own.
    EXPECT_EQ(view->SelectedRow(), 5);

    // Keys that arrive one after the other, before the first is handled.
    texts.clear();
    // Posting only queues the two events, so F is already waiting when 7 is handled and opens the
    // dialog.
    for (const char c : {'7', 'F'})
        QCoreApplication::postEvent(xram, new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c))));
    ASSERT_TRUE(guitest::processEventsUntil([&] { return !texts.isEmpty(); }));
    // One more round of events lets a stray dialog for F show itself, which would make texts
    // longer than one entry.
    QCoreApplication::processEvents();
    EXPECT_EQ(texts, QStringList{"7F"});
    EXPECT_EQ(app->Simulator().ReadXram(0), 0x7F);  // read in hexadecimal, as shown
}

TEST_F(RowViews, KeysMoveTheSelectionWithinTheRowsAndColumns)
{
    startWithViews();
    auto *view = open<CPortView>("Port");
    ASSERT_NE(view, nullptr);
    // The steps build on each other: each one starts from the cell the previous one left. Moves
    // past an edge stay put, as with Down in row 3 and Left in column 0.
    const struct {
        Qt::Key key;
        int row, column;
    } steps[] = {
        {Qt::Key_Up, 0, 0},    {Qt::Key_Down, 1, 0}, {Qt::Key_PageDown, 3, 0}, {Qt::Key_Down, 3, 0},
        {Qt::Key_Right, 3, 1}, {Qt::Key_Left, 3, 0}, {Qt::Key_Left, 3, 0},     {Qt::Key_PageUp, 0, 0},
    };
    for (const auto &s : steps) {
        QTest::keyClick(view, s.key);
        EXPECT_EQ(view->SelectedRow(), s.row) << s.key;
        EXPECT_EQ(view->SelectedColumn(), s.column) << s.key;
    }
    // Twenty presses are more than the row has cells, so the selection must stop at the last
    // column, 10.
    for (int n = 0; n < 20; ++n)
        QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(view->SelectedColumn(), 10);
}

TEST_F(RowViews, TheRadixPopupSetsTheSelectedRowsRadix)
{
    startWithViews();
    auto *view = open<CDramView>("DRAM");
    ASSERT_NE(view, nullptr);
    app->Simulator().Cpu().WriteDirect(0x01, 0x41);
    EXPECT_EQ(view->RowText(1), " 01: 65");

    // The popup holds up the mouse click until it closes, so a timer polls for it from inside that
    // call. The timer has to be running before the click.
    QPointer<QTimer> watcher = new QTimer;
    watcher->setInterval(1);
    QObject::connect(watcher, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        // Stops before anything else is done with the menu, so that a further tick cannot handle
        // it a second time.
        watcher->stop();
        EXPECT_EQ(menu->objectName(), "150");
        QAction *ascii = menu->findChild<QAction *>(QStringLiteral("32825"));
        ASSERT_NE(ascii, nullptr);
        EXPECT_TRUE(ascii->isEnabled());
        menu->close();
        ascii->trigger();
    });
    watcher->start();
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, rowPoint(*view, 1));
    delete watcher;
    EXPECT_EQ(view->SelectedRow(), 1);
    // Each row has its own slot in the radix table, counted from kDram. Row 1 now shows 65 as A,
    // while row 2 keeps its decimal 0.
    EXPECT_EQ(app->Radix().At(RadixBlock::kDram + 1), RadixAscii);
    EXPECT_EQ(view->RowText(1), " 01: A");
    EXPECT_EQ(view->RowText(2), " 02: 0");
}

TEST_F(RowViews, TheSelectedRowIsWhiteOnBlueOverADarkBlueBand)
{
    startWithViews();
    auto *view = open<CRegisterView>("Register");
    ASSERT_NE(view, nullptr);
    view->resize(400, 300);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowPoint(*view, 2));
    const QImage image = view->viewport()->grab().toImage();
    // Samples one pixel below the top of the row, near its two ends: the far right shows the band,
    // the left edge the selected cell. Row 0 serves as the unselected comparison.
    const int y = 2 * view->lineHeight() + 1;
    EXPECT_EQ(image.pixelColor(image.width() - 2, y), QColor(0, 0, 128));
    EXPECT_EQ(image.pixelColor(1, y), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(image.width() - 2, 0), view->viewport()->palette().color(QPalette::Base));
}

TEST_F(RowViews, ANewFontSizeTakesEffectAtTheNextUpdate)
{
    startWithViews();
    auto *registers = open<CRegisterView>("Register");
    auto *xram = open<CXramView>("XRAM");
    ASSERT_NE(registers, nullptr);
    ASSERT_NE(xram, nullptr);
    // Both heights are taken before the setting changes. The strict comparisons hold only if the
    // starting size is below the maximum.
    const int rowHeight = registers->lineHeight();
    const int xramHeight = xram->lineHeight();
    app->GetSettings().fontSize = Settings::kMaxFontSize;
    app->RefreshAllViews();
    EXPECT_GT(registers->lineHeight(), rowHeight);
    EXPECT_GT(xram->lineHeight(), xramHeight);
}

TEST_F(RowViews, InternalMemoryHasTheStackLimitsRows)
{
    startWithViews();
    const std::pair<int, int> cases[] = {{0, 128}, {1, 256}, {2, 128}, {3, 256}};
    for (const auto &[type, rows] : cases) {
        // The type is set before the window is opened, so this covers the row count at opening and
        // not a change under an open window.
        app->Simulator().SetProcessorType(type);
        auto *view = open<CIramView>("IRAM");
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->RowCount(), rows) << type;
    }
}

TEST_F(RowViews, ASteppedProgramUpdatesTheRegisterRows)
{
    startWithViews();
    auto *view = open<CRegisterView>("Register");
    ASSERT_NE(view, nullptr);
    CSimulator &sim = app->Simulator();
    sim.ClearCode();
    const std::uint8_t code[] = {0x75, 0x81, 0x2F, 0x74,
                                 0x41, 0x90, 0x12, 0x34};  // MOV SP,#2FH; MOV A,#41H; MOV DPTR,#1234H
    // The three instructions take 3 + 2 + 3 = 8 bytes from address 0, so PC shows 8 after three
    // steps. SP then reads 47 for 0x2F and A reads 65 for 0x41.
    for (int a = 0; a < 8; ++a)
        sim.StoreCode(a, code[a], a, -1);
    EXPECT_EQ(view->RowText(10), " SP  7");
    sim.Start();
    app->Commands().execute(command::StepInto);
    app->Commands().execute(command::StepInto);
    app->Commands().execute(command::StepInto);
    // Row 12 alone is switched to hexadecimal, so DPTR reads 1234 while the rows above stay
    // decimal.
    app->Radix().Set(RadixBlock::kRegisters + 12, RadixHexadecimal);
    EXPECT_EQ(view->RowText(0), " A  65");
    EXPECT_EQ(view->RowText(10), " SP  47");
    EXPECT_EQ(view->RowText(11), " PC  8");
    EXPECT_EQ(view->RowText(12), " DPTR  1234");
}

TEST_F(RowViews, TheExternalMemoryCaretNamesTheByteInTheCaption)
{
    startWithViews();
    auto *view = open<CXramView>("XRAM");
    ASSERT_NE(view, nullptr);
    view->resize(600, 300);
    const struct {
        int column, line;
        const char *caption;
    } cases[] = {
        {8, 1, "External RAM - 0010"},   // the blank after byte 0
        {53, 2, "External RAM - 002F"},  // right of the text
        {10, 4095, "External RAM - FFF1"},
    };
    for (const auto &c : cases) {
        // The caret counts from the start of the memory and the mouse from the visible corner, so
        // the scroll position is subtracted first.
        const QPoint at((c.column - view->LeftColumn()) * view->characterWidth() + 1,
                        (c.line - view->TopLine()) * view->lineHeight() + 1);
        if (c.line < view->TopLine() + view->VisibleRows())
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        else
            view->SetCaret(c.column, c.line);
        EXPECT_EQ(view->CaretColumn(), c.column);
        EXPECT_EQ(view->CaretLine(), c.line);
        SeenDialog seen;
        cancelNextNewValue(seen);
        QTest::keyClick(view, Qt::Key_A);
        EXPECT_EQ(seen.caption, c.caption);
        EXPECT_EQ(seen.text, "a");
    }
    // Setting the caret on the last line must also scroll the view until that line is in sight.
    EXPECT_GE(view->TopLine(), 4095 - view->VisibleRows());

    view->SetCaret(8, 1);
    guitest::onNextModal([](QWidget *modal) {
        modal->findChild<QLineEdit *>(QStringLiteral("1004"))->setText("7FH");
        qobject_cast<QDialog *>(modal)->accept();
    });
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(app->Simulator().ReadXram(0x10), 0x7F);
    EXPECT_EQ(app->Simulator().FormatXramRow(1).substr(0, 8), "0010: 7F");
}

}  // namespace
}  // namespace petrel::test
