// The watch window and the Add Watch dialog, offscreen.
#include "views_test_support.h"

#include "petrel/editor/command_ids.h"
#include "petrel/shell/qt/profile.h"
#include "petrel/views/qt/add_watch_dlg.h"
#include "petrel/views/qt/watch_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>

namespace petrel::test {
namespace {

using WatchViews = PetrelViewsTest;

// Operates the watch window and its dialog as a user would and checks what arrives in the
// simulator's watch list. The dialog's widgets carry their numeric ids as object names, so they
// are looked up by number; a wrong id or widget type gives a null pointer, which the callers do
// not test. Popups and modal dialogs hold up the call that opens them, so their handlers are armed
// first and the list is checked after. The last test restarts the program to see the list come
// back from disk.
template <typename W> W *control(QWidget &dialog, int id) { return dialog.findChild<W *>(QString::number(id)); }

// A click is used because setChecked would not emit the button's clicked signal, which a real
// choice by the user does.
void chooseType(QWidget &dialog, int id) { control<QRadioButton>(dialog, id)->click(); }

void chooseFormat(QWidget &dialog, int format)
{
    auto *combo = control<QComboBox>(dialog, CAddWatchDlg::kFormat);
    combo->setCurrentIndex(format);
    // QComboBox emits activated only when the user picks an entry, not on setCurrentIndex, so the
    // signal is sent by hand for slots that wait for it.
    emit combo->activated(format);
}

TEST_F(WatchViews, TheAddWatchDialogEnablesWhatTheTypeAndFormatUse)
{
    startWithViews();
    struct Enabled {
        bool format, bit, nullTerminated, length, radix, byteOrder;
    };
    // A result ignores the format: word and bit both leave only the radix enabled. For a string,
    // the null-terminated box decides about the length field, since a string that ends at its
    // terminator needs no length.
    const struct {
        int type;
        int format;
        bool nullTerminated;
        Enabled enabled;
    } cases[] = {
        {CAddWatchDlg::kRegister, WatchByte, false, {true, false, false, false, true, false}},
        {CAddWatchDlg::kDirect, WatchBit, false, {true, true, false, false, false, false}},
        {CAddWatchDlg::kExternal, WatchWord, false, {true, false, false, false, true, true}},
        {CAddWatchDlg::kIndirect, WatchDoubleWord, false, {true, false, false, false, true, true}},
        {CAddWatchDlg::kExternal, WatchString, false, {true, false, true, true, false, false}},
        {CAddWatchDlg::kExternal, WatchString, true, {true, false, true, false, false, false}},
        {CAddWatchDlg::kResult, WatchWord, false, {false, false, false, false, true, false}},
        {CAddWatchDlg::kResult, WatchBit, false, {false, false, false, false, true, false}},
    };
    for (const auto &c : cases) {
        // Each case gets a fresh dialog, so the widgets enabled by one case cannot carry over into
        // the next.
        CAddWatchDlg dialog(*app, "Add Watch", WatchDialogValues{});
        chooseType(dialog, c.type);
        chooseFormat(dialog, c.format);
        control<QCheckBox>(dialog, CAddWatchDlg::kNullTerminated)->setChecked(c.nullTerminated);
        const std::string where = std::to_string(c.type) + "/" + std::to_string(c.format);
        EXPECT_EQ(control<QComboBox>(dialog, CAddWatchDlg::kFormat)->isEnabled(), c.enabled.format) << where;
        EXPECT_EQ(control<QComboBox>(dialog, CAddWatchDlg::kBit)->isEnabled(), c.enabled.bit) << where;
        EXPECT_EQ(control<QCheckBox>(dialog, CAddWatchDlg::kNullTerminated)->isEnabled(), c.enabled.nullTerminated)
            << where;
        EXPECT_EQ(control<QLineEdit>(dialog, CAddWatchDlg::kStringLength)->isEnabled(), c.enabled.length) << where;
        EXPECT_EQ(control<QComboBox>(dialog, CAddWatchDlg::kRadix)->isEnabled(), c.enabled.radix) << where;
        EXPECT_EQ(control<QLineEdit>(dialog, CAddWatchDlg::kByteOrder)->isEnabled(), c.enabled.byteOrder) << where;
    }
}

TEST_F(WatchViews, TheTypeFillsTheAddressListAndTheFormatTheByteOrder)
{
    startWithViews();
    // The setting is in place before the dialog exists. Only the double word order is changed, so
    // the word format further down still shows 0,1.
    app->GetSettings().dwordByteOrder = "3,2,1,0";
    CAddWatchDlg dialog(*app, "Add Watch", WatchDialogValues{});
    auto *address = control<QComboBox>(dialog, CAddWatchDlg::kAddress);
    chooseType(dialog, CAddWatchDlg::kRegister);
    EXPECT_EQ(address->count(), 13);
    EXPECT_EQ(address->itemText(0), "A");
    chooseType(dialog, CAddWatchDlg::kResult);
    EXPECT_EQ(address->count(), 2);
    EXPECT_EQ(address->itemText(0), "Cycles");
    // External memory has no fixed names to offer, so changing to it must also remove the entries
    // the previous type put in.
    chooseType(dialog, CAddWatchDlg::kExternal);
    EXPECT_EQ(address->count(), 0);

    chooseFormat(dialog, WatchDoubleWord);
    EXPECT_EQ(control<QLineEdit>(dialog, CAddWatchDlg::kByteOrder)->text(), "3,2,1,0");
    chooseFormat(dialog, WatchWord);
    EXPECT_EQ(control<QLineEdit>(dialog, CAddWatchDlg::kByteOrder)->text(), "0,1");
    // An order typed into the dialog becomes the default for its format: accepting stores it both
    // in the settings and in the profile.
    control<QLineEdit>(dialog, CAddWatchDlg::kByteOrder)->setText("1,0");
    address->setEditText("1000H");
    dialog.accept();
    EXPECT_EQ(app->GetSettings().wordByteOrder, "1,0");
    EXPECT_EQ(app->GetProfile().GetString("Settings", "WordByteOrder"), "1,0");
    const WatchDialogValues v = dialog.Values();
    EXPECT_EQ(v.resourceType, WatchExternalMemory);
    EXPECT_EQ(v.format, WatchWord);
    EXPECT_EQ(v.address, "1000H");
    EXPECT_EQ(v.byteOrder, "1,0");
}

TEST_F(WatchViews, ARegisterNameTypedWithoutATypeBecomesARegisterWatch)
{
    startWithViews();
    WatchDialogValues values;
    // The lower-case name is recognised as a register, yet the address field keeps the spelling
    // that was passed in.
    values.address = "dptr";
    // With -1 nothing is chosen for format and bit; the dialog must come up with the byte format
    // instead of an empty selection.
    values.format = -1;
    values.bitIndex = -1;
    CAddWatchDlg dialog(*app, "Add Watch", values);
    EXPECT_TRUE(control<QRadioButton>(dialog, CAddWatchDlg::kRegister)->isChecked());
    EXPECT_EQ(control<QComboBox>(dialog, CAddWatchDlg::kFormat)->currentIndex(), WatchByte);
    EXPECT_EQ(control<QComboBox>(dialog, CAddWatchDlg::kAddress)->currentText(), "dptr");
    EXPECT_EQ(dialog.windowTitle(), "Add Watch");
}

TEST_F(WatchViews, AddingThroughThePopupShowsTheWatchAndDeletingTheLastSelectsNothing)
{
    startWithViews();
    auto *view = open<CWatchView>("Watch");
    ASSERT_NE(view, nullptr);
    // Gives the result watch a known value: 0x31 appears as 31 once the dialog below sets the
    // radix to hexadecimal.
    app->Simulator().Cpu().state().highestStackPointer = 0x31;

    // Popup 148, Add, then the dialog filled in.
    QPointer<QTimer> popup = new QTimer;
    popup->setInterval(1);
    QObject::connect(popup, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        popup->stop();
        EXPECT_EQ(menu->objectName(), "148");
        // With an empty list there is no row to act on, so these two entries must be disabled.
        EXPECT_FALSE(menu->findChild<QAction *>(QStringLiteral("32819"))->isEnabled());
        EXPECT_FALSE(menu->findChild<QAction *>(QStringLiteral("32823"))->isEnabled());
        // Armed before the menu entry is triggered further down, because the trigger opens the
        // dialog and would otherwise wait for an answer that never comes.
        guitest::onNextModal([](QWidget *modal) {
            EXPECT_EQ(modal->windowTitle(), "Add Watch");
            chooseType(*modal, CAddWatchDlg::kResult);
            control<QComboBox>(*modal, CAddWatchDlg::kAddress)->setEditText("Max SP");
            control<QComboBox>(*modal, CAddWatchDlg::kRadix)->setCurrentIndex(RadixHexadecimal);
            qobject_cast<QDialog *>(modal)->accept();
        });
        menu->close();
        menu->findChild<QAction *>(QStringLiteral("32818"))->trigger();
    });
    popup->start();
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    delete popup;
    ASSERT_EQ(view->RowCount(), 1);
    EXPECT_EQ(view->RowText(0), "Max SP 31");

    // This goes straight to the simulator, past the view, so the view is updated by hand before
    // the keys can reach the new row.
    app->Simulator().SetWatchItem("B", WatchRegister, WatchByte, 0, "", 0, 0, 0, -1);
    view->OnUpdate();
    QTest::keyClick(view, Qt::Key_Down);
    ASSERT_EQ(view->SelectedRow(), 1);
    // Row 1 is the last row, so no row moves up into its place and the selection is dropped. Up
    // then starts again at row 0.
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(view->RowCount(), 1);
    EXPECT_FALSE(view->HasSelectedRow());
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(view->SelectedRow(), 0);
}

TEST_F(WatchViews, ModifyOpensTheDialogFilledFromTheItem)
{
    startWithViews();
    app->Simulator().SetWatchItem("1000H", WatchExternalMemory, WatchWord, 0, "1,0", 0, 0, RadixBinary, -1);
    auto *view = open<CWatchView>("Watch");
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(5, view->lineHeight() / 2));
    ASSERT_TRUE(view->HasSelectedRow());
    guitest::onNextModal([](QWidget *modal) {
        EXPECT_EQ(modal->windowTitle(), "Modify Watch");
        EXPECT_TRUE(control<QRadioButton>(*modal, CAddWatchDlg::kExternal)->isChecked());
        EXPECT_EQ(control<QComboBox>(*modal, CAddWatchDlg::kAddress)->currentText(), "1000H");
        EXPECT_EQ(control<QLineEdit>(*modal, CAddWatchDlg::kByteOrder)->text(), "1,0");
        EXPECT_EQ(control<QComboBox>(*modal, CAddWatchDlg::kRadix)->currentIndex(), RadixBinary);
        // Only the format is changed. The count of 1 after accepting shows that the item was
        // replaced in its row and not appended as a second one.
        chooseFormat(*modal, WatchByte);
        qobject_cast<QDialog *>(modal)->accept();
    });
    view->ModifyWatch();
    EXPECT_EQ(app->Simulator().GetWatchCount(), 1);
    EXPECT_EQ(app->Simulator().GetWatchItem(0).format, WatchByte);
}

TEST_F(WatchViews, AddWatchInASourceViewPresetsTheWordAtTheCaret)
{
    // The file has to exist before it is opened. COUNTER stands at its very start, where the caret
    // is after opening, so it is the word the dialog receives.
    ScratchDir::writeFile(path("prog.a51"), "COUNTER EQU 1000H\r\n");
    startWithViews();
    ASSERT_NE(app->OpenSourceFile(QString::fromStdString(path("prog.a51"))), nullptr);
    app->Commands().update();
    guitest::onNextModal([](QWidget *modal) {
        EXPECT_EQ(modal->windowTitle(), "Add Watch");
        EXPECT_EQ(control<QComboBox>(*modal, CAddWatchDlg::kAddress)->currentText(), "COUNTER");
        chooseType(*modal, CAddWatchDlg::kExternal);
        qobject_cast<QDialog *>(modal)->accept();
    });
    ASSERT_TRUE(app->Commands().execute(cmd::AddWatch));
    ASSERT_EQ(app->Simulator().GetWatchCount(), 1);
    EXPECT_EQ(app->Simulator().GetWatchItem(0).expression, "COUNTER");
    EXPECT_EQ(app->Simulator().GetWatchItem(0).resourceType, WatchExternalMemory);
    EXPECT_EQ(app->ChildFrames().size(), 2);  // the watch window came up
}

TEST_F(WatchViews, TheWatchListLivesInWatchDatAcrossRuns)
{
    startWithViews();
    app->Simulator().SetWatchItem("SP", WatchRegister, WatchByte, 0, "", 0, 0, RadixHexadecimal, -1);
    // The main window is closed before the program is taken down, as at a normal exit.
    app->MainFrame()->close();
    stop();
    // This creates a new program with a new simulator, so the item can only come from the saved
    // file.
    startWithViews();
    ASSERT_EQ(app->Simulator().GetWatchCount(), 1);
    EXPECT_EQ(app->Simulator().GetWatchItem(0).expression, "SP");
    auto *view = open<CWatchView>("Watch");
    ASSERT_NE(view, nullptr);
    // The name is padded to six characters before the value, and the stack pointer of a freshly
    // reset 8051 is 07.
    EXPECT_EQ(view->RowText(0), "SP    07");
}

}  // namespace
}  // namespace petrel::test
