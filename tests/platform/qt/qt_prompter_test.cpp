/*
 * Runs the Qt prompter's message and input boxes without a user. Each test creates the
 * application, then hands guitest::onNextModal a callback before it makes the call that opens the
 * box. The callback receives the open widget, copies out what it shows and clicks, accepts or
 * rejects it, which lets the blocking call return. The copies go into locals of the test, so they
 * can be checked once the box has closed.
 */
#include "platform/qt/gui_test_support.h"
#include "platform/qt/qt_prompter.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// One row of the table: the icon and buttons asked for, the Qt icon and button set the box must
// show for them, the button the callback clicks, and the answer that must come back.
struct BoxCase {
    IconKind icon;
    Buttons buttons;
    QMessageBox::Icon qtIcon;
    QMessageBox::StandardButtons offered;
    QMessageBox::StandardButton pressed;
    Answer answer;
};

}  // namespace

TEST(QtPrompter, MessageBoxShowsCaptionTextIconAndButtonsAndGivesThePressedOne)
{
    guitest::application();
    const BoxCase cases[] = {
        {IconKind::Error, Buttons::Ok, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok, Answer::Ok},
        {IconKind::Warning, Buttons::YesNo, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
         Answer::No},
        {IconKind::Question, Buttons::YesNoCancel, QMessageBox::Question,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, Answer::Yes},
        {IconKind::Information, Buttons::OkCancel, QMessageBox::Information, QMessageBox::Ok | QMessageBox::Cancel,
         QMessageBox::Cancel, Answer::Cancel},
        {IconKind::None, Buttons::RetryCancel, QMessageBox::NoIcon, QMessageBox::Retry | QMessageBox::Cancel,
         QMessageBox::Retry, Answer::Retry},
    };
    QtPrompter prompter;
    for (const BoxCase &c : cases) {
        QString caption, text;
        // The IconKind::None row expects this same starting value, so there the caption, text and
        // button checks are what prove that the callback ran.
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons offered;
        guitest::onNextModal([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            // A failed ASSERT returns from this lambda only; the test body carries on after it.
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            offered = box->standardButtons();
            box->button(c.pressed)->click();
        });
        Answer answer = prompter.messageBox({"PLOVER Test", "line one\r\nline two", c.icon, c.buttons});
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(caption, "PLOVER Test");
        EXPECT_EQ(text, "line one\nline two");
        EXPECT_EQ(icon, c.qtIcon);
        EXPECT_EQ(offered, c.offered);
    }
}

// A short message still shows its whole caption: the box leaves the window
// system room for the caption in a bold face beside the title bar's icon
// and buttons.
TEST(QtPrompter, AShortMessageLeavesRoomForItsCaption)
{
    guitest::application();
    QtPrompter prompter;
    int width = 0;
    int needed = 0;
    guitest::onNextModal([&](QWidget *w) {
        QFont bold = w->font();
        bold.setBold(true);
        // Measured in the callback because the font and the width belong to the live box. The
        // least width accepted is the caption's in that font made bold, plus 100 pixels.
        needed = QFontMetrics(bold).horizontalAdvance(QStringLiteral("PLOVER Information")) + 100;
        width = w->width();
        qobject_cast<QDialog *>(w)->accept();
    });
    prompter.messageBox({"PLOVER Information", "1 error found", IconKind::Information, Buttons::Ok});
    EXPECT_GE(width, needed);
}

TEST(QtPrompter, EscapeGivesTheCloseAnswer)
{
    guitest::application();
    QtPrompter prompter;
    // reject() is called directly in place of a key press. With Yes, No and Cancel offered,
    // closing this way must count as Cancel.
    guitest::onNextModal([](QWidget *w) { qobject_cast<QDialog *>(w)->reject(); });
    EXPECT_EQ(prompter.messageBox({"c", "t", IconKind::Question, Buttons::YesNoCancel}), Answer::Cancel);
}

TEST(QtPrompter, InputBoxStartsWithTheValueSelectedAndReturnsTheEdit)
{
    guitest::application();
    QtPrompter prompter;
    std::string value = "start";
    bool selected = false;
    QString prompt, title;
    guitest::onNextModal([&](QWidget *w) {
        auto *edit = w->findChild<QLineEdit *>("value");
        ASSERT_NE(edit, nullptr);
        // Read before setText() below, which replaces the text and drops the selection.
        selected = edit->selectedText() == "start";
        prompt = w->findChild<QLabel *>("prompt")->text();
        title = w->windowTitle();
        edit->setText("typed");
        qobject_cast<QDialog *>(w)->accept();
    });
    EXPECT_TRUE(prompter.inputBox("Name :", "Rename", value));
    EXPECT_EQ(value, "typed");
    EXPECT_TRUE(selected);
    EXPECT_EQ(prompt, "Name :");
    EXPECT_EQ(title, "Rename");

    // The second round starts from "typed", the result of the first. A rejected box must return
    // false and leave value alone, so "dropped" must not appear in it.
    guitest::onNextModal([](QWidget *w) {
        w->findChild<QLineEdit *>("value")->setText("dropped");
        qobject_cast<QDialog *>(w)->reject();
    });
    EXPECT_FALSE(prompter.inputBox("Name :", "Rename", value));
    EXPECT_EQ(value, "typed");
}
