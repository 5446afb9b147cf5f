/*
 * Tests the helpers that append text to a QScintilla pane, clear it and fetch the line under a
 * point. They work on real widgets, so the application object has to exist before the first pane
 * is made.
 */
#include "plover51/shell/edit_text.h"

#include "platform/qt/gui_test_support.h"

#include <QRegularExpression>
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

using namespace plover51;

namespace {

// The pane's lines without their ends.
QStringList lines(const QsciScintilla &pane) { return pane.text().split(QRegularExpression("\r\n|\n|\r")); }

}  // namespace

TEST(EditText, AppendOutputTextBreaksLinesAndBacksUp)
{
    guitest::application();
    struct Case {
        const char *name;
        std::string_view text;
        QStringList lines;
    };
    // CR and LF each break the line, so "a\r\nb" becomes three lines with an empty one between. A
    // backspace deletes what stands before it: "ab\bc" ends as "ac", and after a line break it
    // joins the two lines again.
    const Case cases[] = {
        {"LF", "a\nb", {"a", "b"}},
        {"CR LF", "a\r\nb", {"a", "", "b"}},
        {"lone CR", "a\rb", {"a", "b"}},
        {"backspace", "ab\bc", {"ac"}},
        {"backspace over a line break", "a\n\bb", {"ab"}},
        {"ends with a break", "x\n", {"x", ""}},
    };
    for (const Case &c : cases) {
        QsciScintilla pane;
        // Output goes into a pane the user can't edit. The append has to write all the same and
        // leave the pane read-only.
        pane.setReadOnly(true);
        EXPECT_EQ(AppendOutputText(pane, c.text), 0);
        EXPECT_EQ(lines(pane), c.lines) << c.name;
        EXPECT_TRUE(pane.isReadOnly()) << c.name;
    }
}

TEST(EditText, AppendGoesToTheCaretUnlessToTheEnd)
{
    guitest::application();
    QsciScintilla pane;
    pane.setText("first\nlast");
    pane.setSelection(0, 5, 0, 0);  // caret at 0; the selection is not replaced
    AppendEditText(pane, ">", false, false);
    EXPECT_EQ(lines(pane), (QStringList{">first", "last"}));
    AppendEditText(pane, " more\nnext", true, true);
    EXPECT_EQ(lines(pane), (QStringList{">first", "last more", "next"}));
    int line = 0, index = 0;
    pane.getCursorPosition(&line, &index);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(index, 4);
    ClearEditText(pane);
    EXPECT_TRUE(pane.text().isEmpty());
}

TEST(EditText, GetLineTextAtSelectsTheLineUnderThePoint)
{
    guitest::application();
    QsciScintilla pane;
    pane.resize(400, 300);
    pane.show();
    pane.setText("\"a.c\" 12 error\n\nlast line");
    const long second = pane.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(2));
    const int x = static_cast<int>(pane.SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0UL, second)) + 2;
    const int y = static_cast<int>(pane.SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, second)) + 2;
    EXPECT_EQ(GetLineTextAt(pane, x, y), std::optional<QString>("last line"));
    EXPECT_EQ(pane.selectedText(), "last line");
    const long empty = pane.SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, static_cast<unsigned long>(1));
    const int y1 = static_cast<int>(pane.SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0UL, empty)) + 2;
    // An empty line gives no value rather than an empty string.
    EXPECT_EQ(GetLineTextAt(pane, x, y1), std::nullopt);
}
