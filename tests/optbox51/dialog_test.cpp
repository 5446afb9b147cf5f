/*
 * Runs the two option dialogs as a user would and checks what they return and write. Because a
 * dialog call blocks until its sheet closes, each test first arranges the action for the next
 * sheet and then makes the call. The result is 1 after OK, -1 after Cancel and 0 when there is
 * nothing usable to edit or the result does not fit. Texts come from and go back to a buffer, a
 * string or a file.
 */
#include "optbox51/optbox51.h"

#include "interfaces/optboxutil/property_string.h"
#include "optbox_test_support.h"
#include "platform/qt/gui_test_support.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <cstring>
#include <functional>

namespace {

using Edit = std::function<void(QWidget *)>;

// Widgets are found by object name. Items 0, 1 and 2 of this combo stand for processors 51, 52 and
// 515.
void selectProcessor(QWidget *sheet, int item) { sheet->findChild<QComboBox *>("1004")->setCurrentIndex(item); }

// Acts on the sheet once it is up, then presses the button.
void nextSheet(Edit edit, const char *button, QString *caption = nullptr)
{
    // Must be set up before the dialog call, which does not return until the button is pressed.
    // The caption is stored through the pointer during that call, so its variable has to outlive
    // it.
    guitest::onNextModal([edit, button, caption](QWidget *sheet) {
        if (caption != nullptr)
            *caption = sheet->windowTitle();
        if (edit)
            edit(sheet);
        sheet->findChild<QPushButton *>(button)->click();
    });
}

class DialogTest : public OptboxTest {
protected:
    void SetUp() override
    {
        OptboxTest::SetUp();
        // Qt needs an application object before a widget can be created.
        guitest::application();
    }
};

}  // namespace

TEST_F(DialogTest, AnEmptyTextOpensOnTheDefaultsAndReturnsThemWithTheChanges)
{
    char buffer[4096] = "";
    QString caption;
    nextSheet([](QWidget *s) { selectProcessor(s, 1); }, "IDOK", &caption);
    ASSERT_EQ(DlgSetTovan51v1Properties(nullptr, nullptr, buffer, sizeof buffer), 1);
    std::string expected = asmDefault();
    // The first line without its line feed is 31 characters long, so the replacement leaves the
    // following lines where they were.
    expected.replace(0, 31, "Processor            int     52");
    EXPECT_EQ(std::string(buffer), expected);
    EXPECT_EQ(caption, "Assembly Options");

    std::string text;
    nextSheet({}, "IDOK", &caption);
    // OK without a change still adds two lines to the C text, since the memory keys are absent
    // from the default text but are written back with their default values.
    ASSERT_EQ(DlgSetFenn51v1Properties(nullptr, nullptr, &text), 1);
    EXPECT_EQ(text,
              cDefault() +
                  "UseXDATA             int      1\n"
                  "StackBase            int  16384\n");
    EXPECT_EQ(caption, "Compile Options");
}

// A processor value the combo does not offer shows as "8051" and is kept
// while the combo is left alone; choosing 8051 from the list stores it,
// though the combo showed it already.
TEST_F(DialogTest, ChoosingTheProcessorShownStoresIt)
{
    for (bool choose : {false, true}) {
        SCOPED_TRACE(choose ? "chosen" : "left alone");
        std::string start = asmDefault();
        ASSERT_TRUE(_ModifyIntProperty(start, "Processor", 535));
        char buffer[4096];
        std::strcpy(buffer, start.c_str());
        nextSheet(
            [choose](QWidget *s) {
                auto *combo = s->findChild<QComboBox *>("1004");
                ASSERT_EQ(combo->currentText(), "8051");
                if (!choose)
                    return;
                // Item 0 is already current, and setting the same index again would signal no
                // change. A real click in the opened list is what tells a choice from no choice.
                combo->showPopup();
                QAbstractItemView *list = combo->view();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualRect(list->model()->index(0, 0)).center());
                ASSERT_EQ(combo->currentIndex(), 0);
            },
            "IDOK");
        ASSERT_EQ(DlgSetTovan51v1Properties(nullptr, nullptr, buffer, sizeof buffer), 1);
        int processor = 0;
        ASSERT_TRUE(_GetIntProperty(buffer, "Processor", &processor));
        EXPECT_EQ(processor, choose ? 51 : 535);
    }
}

TEST_F(DialogTest, CancelReturnsMinusOneAndWritesNothing)
{
    char buffer[4096];
    std::strcpy(buffer, asmDefault().c_str());
    nextSheet([](QWidget *s) { selectProcessor(s, 2); }, "IDCANCEL");
    // The edit made before Cancel must not reach the buffer. -1 keeps this apart from 0, which
    // means that no edit took place or its result was refused.
    EXPECT_EQ(DlgSetTovan51v1Properties(nullptr, nullptr, buffer, sizeof buffer), -1);
    EXPECT_EQ(std::string(buffer), asmDefault());

    fs::path file = root_ / "c.opt";
    writeBytes(file, withCrLf(cDefault()));
    nextSheet([](QWidget *s) { selectProcessor(s, 2); }, "IDCANCEL");
    EXPECT_EQ(DlgSetFenn51v1Properties(nullptr, file.c_str(), nullptr), -1);
    EXPECT_EQ(readBytes(file), withCrLf(cDefault()));
}

TEST_F(DialogTest, FileRoundTrip)
{
    fs::path file = root_ / "a.opt";
    ASSERT_EQ(GetDefaultTovan51v1Properties(file.c_str(), nullptr, 0), 1);
    nextSheet([](QWidget *s) { s->findChild<QCheckBox *>("1023")->click(); }, "IDOK");
    // With a file given, the result goes to the file and the string stays as it was.
    std::string ignored = "not touched";
    ASSERT_EQ(DlgSetTovan51v1Properties(nullptr, file.c_str(), &ignored), 1);
    EXPECT_EQ(ignored, "not touched");
    std::string expected = asmDefault();
    ASSERT_TRUE(_ModifyIntProperty(expected, "GenerateListFile", 1));
    EXPECT_EQ(readBytes(file), withCrLf(expected));

    // The file as written opens with the change in place.
    bool checked = false;
    // OK without an edit must write the same bytes again, so opening and closing a sheet does not
    // alter the file.
    nextSheet([&checked](QWidget *s) { checked = s->findChild<QCheckBox *>("1023")->isChecked(); }, "IDOK");
    ASSERT_EQ(DlgSetTovan51v1Properties(nullptr, file.c_str(), nullptr, 0), 1);
    EXPECT_TRUE(checked);
    EXPECT_EQ(readBytes(file), withCrLf(expected));
}

TEST_F(DialogTest, NothingToEditGivesZeroWithoutASheet)
{
    bool shown = false;
    // Should a sheet appear against expectation, this closes it, so the test fails instead of
    // hanging.
    QPointer<QTimer> watcher = guitest::onNextModal([&shown](QWidget *w) {
        shown = true;
        static_cast<QDialog *>(w)->reject();
    });
    fs::path missing = root_ / "missing.opt";
    EXPECT_EQ(DlgSetTovan51v1Properties(nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(DlgSetFenn51v1Properties(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(DlgSetFenn51v1Properties(nullptr, missing.c_str(), nullptr), 0);
    EXPECT_FALSE(fs::exists(missing));

    // Longer than an option string may be: refused, not cut and written back.
    fs::path tooLong = root_ / "long.opt";
    // The ten fixed lines take 320 characters and the comment line over 4000, which is beyond the
    // 4095 an option string may hold.
    std::string bytes = asmDefault() + "Comment              str \"" + std::string(4000, 'c') + "\"\n";
    writeBytes(tooLong, bytes);
    EXPECT_EQ(DlgSetTovan51v1Properties(nullptr, tooLong.c_str(), nullptr), 0);
    EXPECT_EQ(readBytes(tooLong), bytes);

    // A buffer whose text does not end inside it.
    char unterminated[8];
    // No end mark within the eight bytes, so reading on would leave the buffer.
    std::memset(unterminated, 'x', sizeof unterminated);
    EXPECT_EQ(DlgSetFenn51v1Properties(nullptr, nullptr, unterminated, sizeof unterminated), 0);

    EXPECT_FALSE(shown);
    // No sheet came, so the watcher is still waiting and could act on the sheet of a later test.
    // Had it deleted itself, the guarded pointer would be null and the delete harmless.
    delete watcher.data();
}

TEST_F(DialogTest, AResultLongerThanTheBufferIsRefusedNotOverrun)
{
    // The C text gains its memory lines on OK, which this buffer cannot hold.
    const std::string text = cDefault();
    // Sixteen marks lie beyond the size told to the dialog. The two added lines need 64 more
    // characters, so a write past the end would hit the marks.
    std::vector<char> buffer(text.size() + 1 + 16, '#');
    std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
    nextSheet({}, "IDOK");
    EXPECT_EQ(DlgSetFenn51v1Properties(nullptr, nullptr, buffer.data(), text.size() + 1), 0);
    // Refusal leaves the text that was passed in whole, not a shortened result.
    EXPECT_EQ(std::string(buffer.data()), text);
    EXPECT_EQ(std::count(buffer.begin() + static_cast<long>(text.size()) + 1, buffer.end(), '#'), 16);
}

TEST_F(DialogTest, Captions)
{
    EXPECT_EQ(SetTovan51v1PropertiesDlgTitle(nullptr), 0);
    EXPECT_EQ(SetFenn51v1PropertiesDlgTitle(nullptr), 0);
    ASSERT_EQ(SetTovan51v1PropertiesDlgTitle("Single-File (Projectless) Assembly Build Options"), 1);
    ASSERT_EQ(SetFenn51v1PropertiesDlgTitle("Single-File (Projectless) C Build Options"), 1);
    std::string text;
    QString caption;
    // The caption is read even when the sheet is cancelled, so no options need to be valid or
    // stored here.
    nextSheet({}, "IDCANCEL", &caption);
    DlgSetTovan51v1Properties(nullptr, nullptr, &text);
    EXPECT_EQ(caption, "Single-File (Projectless) Assembly Build Options");
    nextSheet({}, "IDCANCEL", &caption);
    DlgSetFenn51v1Properties(nullptr, nullptr, &text);
    EXPECT_EQ(caption, "Single-File (Projectless) C Build Options");
    // Titles outlast the call that sets them, and other tests in this program expect these ones.
    SetTovan51v1PropertiesDlgTitle("Assembly Options");
    SetFenn51v1PropertiesDlgTitle("Compile Options");
}
