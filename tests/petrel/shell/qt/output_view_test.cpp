// The output view: its selection, the jump to a source line, and its
// scrolling as lines arrive.
#include "petrel/shell/qt/output_view.h"

#include "platform/qt/gui_test_support.h"

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace petrel {
namespace {

// Stands in for the shell: it supplies the list and the font size, and records jump requests
// instead of opening files.
struct Host : COutputView::Host {
    COutputList list;
    int fontSize = 10;
    std::vector<std::pair<std::string, int>> opened;

    const COutputList &OutputList() const override { return list; }
    int FontSize() const override { return fontSize; }
    void OpenSourceAtLine(const std::string &path, int line) override { opened.emplace_back(path, line); }
};

struct OutputViewTest : ::testing::Test {
    void SetUp() override
    {
        // Room for ten lines plus the frame on both edges, so the tests know which rows can be
        // clicked without scrolling.
        view.resize(400, 10 * view.lineHeight() + 2 * view.frameWidth());
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // Appends to what the list already holds; the numbers in the text start at 0 again with each
    // call. The view learns of the lines through OnUpdate.
    void fill(int count)
    {
        for (int i = 0; i < count; ++i)
            host.list.AddLine("line " + std::to_string(i));
        view.OnUpdate();
    }
    QPoint lineCentre(int line) const
    {
        const int y = line * view.lineHeight() - view.verticalScrollBar()->value() + view.lineHeight() / 2;
        return QPoint(3 * view.characterWidth() + 2, y);
    }

    // Members are built in this order: Qt wants the application before a widget, and the view is
    // built on the host.
    QApplication &qt = guitest::application();  // before any widget
    Host host;
    COutputView view{host};
};

TEST_F(OutputViewTest, ADoubleClickOnAMessageOpensItsSourceAtTheLineAbove)
{
    host.list.AddLine("Assembling /w/blink.a51");
    host.list.AddLine("Error: /w/blink (v2).a51 (12):  Invalid instruction -> MOVQ");
    host.list.AddLine("/w/inc/defs.inc (3):   PORTA EQU 80H");
    host.list.AddLine("Done - 1 error(s), 0 warning(s)");
    view.OnUpdate();

    for (int line : {0, 1, 2, 3})
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, lineCentre(line));
    using Opened = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(host.opened, (Opened{{"/w/blink (v2).a51", 11}, {"/w/inc/defs.inc", 2}}));

    // Enter jumps from the selected line as well.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, lineCentre(2));
    EXPECT_EQ(view.SelectedLine(), 2);
    EXPECT_EQ(view.SelectedColumn(), 3);
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(host.opened.size(), 3u);
    // A click below the list selects no line of it: nothing to jump to.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, lineCentre(8));
    EXPECT_EQ(host.opened.size(), 3u);
}

TEST_F(OutputViewTest, KeysMoveTheSelectionWithinTheListAndKeepItInSight)
{
    fill(50);
    const int page = view.viewport()->height() / view.lineHeight();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, lineCentre(0));
    struct Step {
        Qt::Key key;
        int line;
    };
    // Each step starts from the line the one before left. Up at 0 and Down at 49 stay put, and the
    // page keys move by the number of whole lines in view.
    const Step steps[] = {{Qt::Key_Up, 0},   {Qt::Key_Down, 1},  {Qt::Key_PageDown, 1 + page},
                          {Qt::Key_End, 49}, {Qt::Key_Down, 49}, {Qt::Key_PageUp, 49 - page},
                          {Qt::Key_Home, 0}};
    for (const Step &step : steps) {
        QTest::keyClick(&view, step.key);
        EXPECT_EQ(view.SelectedLine(), step.line) << step.key;
        const int top = view.verticalScrollBar()->value();
        // The top edge of the selected line may not lie above the viewport, nor its bottom edge
        // below it.
        EXPECT_GE(step.line * view.lineHeight(), top) << step.key;
        EXPECT_LE((step.line + 1) * view.lineHeight(), top + view.viewport()->height()) << step.key;
    }
}

TEST_F(OutputViewTest, NewLinesScrollToTheEndUnlessALineIsSelected)
{
    fill(5);
    view.ScrollToEnd();
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);  // the list fits
    fill(40);
    view.ScrollToEnd();
    QScrollBar *bar = view.verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_GT(bar->value(), 0);

    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, lineCentre(40));
    const int kept = bar->value();
    fill(10);
    view.ScrollToEnd();
    EXPECT_EQ(bar->value(), kept);

    // A cleared list loses the selection; the new lines scroll again.
    host.list.Clear();
    // The selection is dropped when the view is told of the emptied list; without this the 60 new
    // lines would be held back like the ten before.
    view.OnUpdate();
    EXPECT_EQ(view.SelectedLine(), -1);
    fill(60);
    view.ScrollToEnd();
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(OutputViewTest, TheSelectedLineIsWhiteOnDarkBlueAcrossTheView)
{
    fill(3);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, lineCentre(1));
    const QImage image = view.viewport()->grab().toImage();
    const int y = view.lineHeight() + 1;
    EXPECT_EQ(image.pixelColor(image.width() - 2, y), QColor(0, 0, 0x80));
    EXPECT_NE(image.pixelColor(image.width() - 2, 1), QColor(0, 0, 0x80));
    // The font follows the setting.
    const int height = view.lineHeight();
    host.fontSize = 16;
    view.OnUpdate();
    EXPECT_GT(view.lineHeight(), height);
}

}  // namespace
}  // namespace petrel
