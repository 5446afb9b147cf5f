/*
 * Drives the assembler and compiler option sheets through their real Qt widgets and checks what
 * ends up in the property text. Property text goes in through open(), a test finds widgets by
 * object name and changes them, then presses OK or Apply and reads sheet->text() back by key.
 * Errors are not shown but recorded in the shared prompter_, and expectOneError() counts its
 * records from the start, so a test must clear it before provoking another error. The second page
 * has to be turned to before its controls stand for the values written.
 */
#include "asm_sheet.h"
#include "c_sheet.h"
#include "interfaces/optboxutil/property_string.h"
#include "optbox_test_support.h"
#include "platform/qt/gui_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace optbox51;

namespace {

// The type takes part in the lookup as well as the id, and the same id can stand for different
// widgets: 2005 is the IDATA base edit on the assembler sheet but a check box on the compiler
// sheet. The callers use the result unchecked, so the id has to exist on the sheet passed in.
template <class T> T *control(QWidget *sheet, const char *id)
{
    T *found = sheet->findChild<T *>(QString::fromLatin1(id));
    if (found == nullptr)
        ADD_FAILURE() << "no control " << id;
    return found;
}

QString editText(QWidget *sheet, const char *id) { return control<QLineEdit>(sheet, id)->text(); }

void setEdit(QWidget *sheet, const char *id, const std::string &text)
{
    control<QLineEdit>(sheet, id)->setText(QString::fromStdString(text));
}

// Sends the focus-out event straight to the edit, so the check made on leaving a field runs
// without an active window or a real change of focus. Set the text first, since the check reads
// what the field holds at that moment.
void leaveEdit(QWidget *sheet, const char *id)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(control<QLineEdit>(sheet, id), &out);
}

// Uses EXPECT rather than ASSERT because ASSERT needs a function returning void. A missing key is
// reported by name and the test goes on.
int intValue(const std::string &text, const char *key)
{
    int value = -1;
    EXPECT_TRUE(_GetIntProperty(text, key, &value)) << key;
    return value;
}

int hexValue(const std::string &text, const char *key)
{
    int value = -1;
    EXPECT_TRUE(_GetHexProperty(text, key, &value)) << key;
    return value;
}

class SheetTest : public OptboxTest {
protected:
    void SetUp() override
    {
        OptboxTest::SetUp();
        guitest::application();
    }

    // An empty text makes the sheet start from the suite's default properties, which is why the
    // expected results below can begin with cDefault(). The sheet has no parent, so the returned
    // pointer is its only owner, and it is shown at once because some tests check that it stays
    // visible.
    std::unique_ptr<OptionSheet> open(bool cSheet, std::string text = {})
    {
        std::unique_ptr<OptionSheet> sheet;
        if (cSheet)
            sheet = std::make_unique<Fenn51v1PSheet>("Compile Options", nullptr, std::move(text));
        else
            sheet = std::make_unique<Tovan51v1PSheet>("Assembly Options", nullptr, std::move(text));
        sheet->show();
        return sheet;
    }

    // The one error the sheet showed: a beep, then a stop box titled "Error".
    void expectOneError(const char *message)
    {
        const auto &asked = prompter_.asked();
        // Stops here on a wrong count, before the two records are indexed. ASSERT leaves only this
        // helper, so the calling test carries on.
        ASSERT_EQ(asked.size(), 2u) << message;
        EXPECT_EQ(asked[0].kind, platform::PromptRecord::Kind::Beep);
        EXPECT_EQ(asked[0].icon, platform::IconKind::Error);
        EXPECT_EQ(asked[1].kind, platform::PromptRecord::Kind::MessageBox);
        EXPECT_EQ(asked[1].caption, "Error");
        EXPECT_EQ(asked[1].text, message);
        EXPECT_EQ(asked[1].icon, platform::IconKind::Error);
        EXPECT_EQ(asked[1].buttons, platform::Buttons::Ok);
    }
};

}  // namespace

TEST_F(SheetTest, PagesAndCaptions)
{
    for (bool cSheet : {false, true}) {
        auto sheet = open(cSheet);
        auto *tabs = sheet->findChild<QTabWidget *>();
        ASSERT_EQ(tabs->count(), 2);
        EXPECT_EQ(tabs->tabText(0), cSheet ? "Fenn51" : "Assembly Options");
        EXPECT_EQ(tabs->tabText(1), cSheet ? "Memory" : "Linker Options");
        auto *combo = control<QComboBox>(sheet.get(), "1004");
        // The order matters as well as the names: the processor test further down selects by
        // index, 0 for 8051, 1 for 8052 and 2 for 80515.
        ASSERT_EQ(combo->count(), 3);
        EXPECT_EQ(combo->itemText(0), "8051");
        EXPECT_EQ(combo->itemText(1), "8052");
        EXPECT_EQ(combo->itemText(2), "80515");
    }
}

TEST_F(SheetTest, EveryCheckedFieldRefusesBadInputWithItsMessage)
{
    // Both folders really exist, so their refusal comes from the character in the name and not
    // from a missing folder. The property text keeps a folder between quotes on a single line,
    // which a quote or a line break inside it would upset.
    fs::create_directories(root_ / "with\"quote");
    fs::create_directories(root_ / "with\nbreak");
    const std::string quoted = (root_ / "with\"quote").string() + "/";
    const std::string broken = (root_ / "with\nbreak").string() + "/";
    const std::string missing = (root_ / "missing").string() + "/";
    // Text that is no hex number gives the "Invalid" message, and a number past the limit gives
    // the "out of range" one. The limits are probed from both sides: CODE takes FFFF and refuses
    // 10000, DATA takes FF and refuses 100, BIT takes 7F and refuses 80. Digits count as hex with
    // or without 0x, but a bare "0x" or an empty field is invalid.
    const struct {
        bool cSheet;
        int page;
        const char *id;
        std::string input;
        bool internalMemory;
        const char *message;  // null: accepted
    } cases[] = {
        {false, 0, "1018", missing, false, "Invalid Asm Include Directory"},
        {false, 0, "1018", "", false, "Invalid Asm Include Directory"},
        {false, 0, "1018", quoted, false, "Invalid Asm Include Directory"},
        {false, 0, "1018", broken, false, "Invalid Asm Include Directory"},
        {false, 0, "1018", includeFolder(), false, nullptr},
        {false, 1, "2000", "G0", false, "Invalid CODE Base Address"},
        {false, 1, "2000", "10000", false, "CODE Base Address is out of range"},
        {false, 1, "2000", "FFFF", false, nullptr},
        {false, 1, "2001", "", false, "Invalid XDATA Base Address"},
        {false, 1, "2001", "1FFFF", false, "XDATA Base Address is out of range"},
        {false, 1, "2004", "G0", false, "Invalid DATA Base Address"},
        {false, 1, "2004", "100", false, "DATA Base Address is out of range"},
        {false, 1, "2004", "FF", false, nullptr},
        {false, 1, "2005", "0x", false, "Invalid IDATA Base Address"},
        {false, 1, "2005", "0x100", false, "IDATA Base Address is out of range"},
        {false, 1, "2006", "z", false, "Invalid BIT Base Address"},
        {false, 1, "2006", "80", false, "BIT Base Address is out of range"},
        {false, 1, "2006", "7F", false, nullptr},
        {false, 1, "2003", "-1", false, "Invalid Entry Point Address"},
        {false, 1, "2003", "FFFFFFFF", false, "Entry Point Address is out of range"},
        {true, 0, "2004", missing, false, "Invalid C Include Directory"},
        {true, 0, "2004", quoted, false, "Invalid C Include Directory"},
        {true, 1, "2009", "xyz", false, "Invalid C Stack Base Address"},
        {true, 1, "2009", "10000", false, "C Stack Base Address is out of range"},
        {true, 1, "2009", "FFFF", false, nullptr},
        {true, 1, "2009", "0x4000", true, "C Stack Base Address is out of range"},
        {true, 1, "2009", "FF", true, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.id) + " \"" + c.input + "\"");
        // The table runs in one test, so records of the previous case would spoil the count in
        // expectOneError().
        prompter_.clear();
        auto sheet = open(c.cSheet);
        // The page is turned while the fields still hold good defaults, because a bad folder on
        // the first page would block the turn.
        ASSERT_TRUE(sheet->setCurrentPage(c.page));
        // Internal memory lowers the stack limit from FFFF to FF, so the same 0x4000 that is the
        // external default is refused here.
        if (c.internalMemory)
            control<QRadioButton>(sheet.get(), "2011")->click();
        setEdit(sheet.get(), c.id, c.input);
        bool accepted = sheet->pressOk();
        if (c.message == nullptr) {
            EXPECT_TRUE(accepted);
            EXPECT_TRUE(prompter_.asked().empty());
            continue;
        }
        EXPECT_FALSE(accepted);
        expectOneError(c.message);
        // A refused OK leaves the sheet open on the page that holds the bad field.
        EXPECT_EQ(sheet->currentIndex(), c.page);
        EXPECT_TRUE(sheet->isVisible());
    }
}

TEST_F(SheetTest, ABadFolderKeepsTheUserOnTheFirstPage)
{
    for (bool cSheet : {false, true}) {
        prompter_.clear();
        auto sheet = open(cSheet);
        setEdit(sheet.get(), cSheet ? "2004" : "1018", "/no/such/folder/");
        // Turning away from the first page runs the same folder check as OK, with the same
        // message, and the page index must not move.
        EXPECT_FALSE(sheet->setCurrentPage(1));
        EXPECT_EQ(sheet->currentIndex(), 0);
        expectOneError(cSheet ? "Invalid C Include Directory" : "Invalid Asm Include Directory");
        setEdit(sheet.get(), cSheet ? "2004" : "1018", includeFolder());
        EXPECT_TRUE(sheet->setCurrentPage(1));
    }
}

TEST_F(SheetTest, LinkerFieldsShowTheirFormatsAndDefaultsLeaveTheDebugSwitch)
{
    std::string text = asmDefault();
    // Code, Data and Entry get values shorter than their fields so that padding shows. The other
    // three addresses come from asmDefault().
    ASSERT_TRUE(_ModifyIntProperty(text, "GenerateDebugInfo", 1));
    ASSERT_TRUE(_ModifyHexProperty(text, "Code", 0x12));
    ASSERT_TRUE(_ModifyHexProperty(text, "Data", 0x8));
    ASSERT_TRUE(_ModifyHexProperty(text, "Entry", 0xABC));
    auto sheet = open(false, text);
    ASSERT_TRUE(sheet->setCurrentPage(1));
    // Loaded values are padded with zeros, to four digits for CODE, XDATA and the entry point and
    // to two for DATA, IDATA and BIT: 0x12 shows as 0012 and 0x8 as 08.
    const std::pair<const char *, const char *> shown[] = {
        {"2000", "0012"}, {"2001", "7000"}, {"2004", "08"}, {"2005", "80"}, {"2006", "00"}, {"2003", "0ABC"},
    };
    for (auto [id, expected] : shown)
        EXPECT_EQ(editText(sheet.get(), id), expected) << id;

    control<QPushButton>(sheet.get(), "2002")->click();
    // The button puts in fixed texts without padding, so BIT goes from 00 to 0 although its value
    // is the same.
    const std::pair<const char *, const char *> defaults[] = {
        {"2000", "100"}, {"2001", "7000"}, {"2004", "20"}, {"2005", "80"}, {"2006", "0"}, {"2003", "0"},
    };
    for (auto [id, expected] : defaults)
        EXPECT_EQ(editText(sheet.get(), id), expected) << id;
    // The debug switch was turned on in the text above and the button must not reset it, which
    // also keeps the entry field enabled.
    EXPECT_TRUE(control<QCheckBox>(sheet.get(), "2007")->isChecked());
    EXPECT_TRUE(control<QLineEdit>(sheet.get(), "2003")->isEnabled());

    ASSERT_TRUE(sheet->pressOk());
    // The unpadded texts are read back as hex, so "100" is stored as 0x100 and not as one hundred.
    EXPECT_EQ(hexValue(sheet->text(), "Code"), 0x100);
    EXPECT_EQ(hexValue(sheet->text(), "Data"), 0x20);
    EXPECT_EQ(hexValue(sheet->text(), "Entry"), 0);
    EXPECT_EQ(intValue(sheet->text(), "GenerateDebugInfo"), 1);
}

TEST_F(SheetTest, EntryIsEnabledWithDebugInformationButAlwaysCheckedAndWritten)
{
    auto sheet = open(false);
    ASSERT_TRUE(sheet->setCurrentPage(1));
    auto *debug = control<QCheckBox>(sheet.get(), "2007");
    auto *entry = control<QLineEdit>(sheet.get(), "2003");
    EXPECT_FALSE(debug->isChecked());
    EXPECT_FALSE(entry->isEnabled());
    debug->click();
    EXPECT_TRUE(entry->isEnabled());
    debug->click();
    EXPECT_FALSE(entry->isEnabled());

    // The field is disabled by now, yet setText() still works on it, and OK checks its value all
    // the same: 10000 is one past the limit of FFFF.
    entry->setText("10000");
    EXPECT_FALSE(sheet->pressOk());
    expectOneError("Entry Point Address is out of range");
    entry->setText("1234");
    ASSERT_TRUE(sheet->pressOk());
    // The entry point is written even though debug information is off.
    EXPECT_EQ(hexValue(sheet->text(), "Entry"), 0x1234);
    EXPECT_EQ(intValue(sheet->text(), "GenerateDebugInfo"), 0);
}

TEST_F(SheetTest, StackBaseRangeAndDefaultFollowTheDataMemory)
{
    auto sheet = open(true);
    ASSERT_TRUE(sheet->setCurrentPage(1));
    auto *external = control<QRadioButton>(sheet.get(), "2010");
    auto *internal = control<QRadioButton>(sheet.get(), "2011");
    auto *defaultButton = control<QPushButton>(sheet.get(), "2002");
    EXPECT_TRUE(external->isChecked());
    EXPECT_EQ(editText(sheet.get(), "2009"), "0x4000");

    // Switching the memory leaves the field's text alone, so 0x4000 stays in it and is now above
    // the internal limit of FF.
    internal->click();
    EXPECT_FALSE(sheet->pressOk());
    expectOneError("C Stack Base Address is out of range");
    // The default depends on the memory selected when the button is pressed: 0x0040 for internal,
    // 0x4000 for external. A switch back needs a second press to change the text.
    defaultButton->click();
    EXPECT_EQ(editText(sheet.get(), "2009"), "0x0040");
    external->click();
    defaultButton->click();
    EXPECT_EQ(editText(sheet.get(), "2009"), "0x4000");
    internal->click();
    defaultButton->click();
    ASSERT_TRUE(sheet->pressOk());
    EXPECT_EQ(intValue(sheet->text(), "UseXDATA"), 0);
    EXPECT_EQ(intValue(sheet->text(), "StackBase"), 0x40);
}

TEST_F(SheetTest, HexStackBaseIsStoredAsADecimalInt)
{
    auto sheet = open(true);
    ASSERT_TRUE(sheet->setCurrentPage(1));
    control<QRadioButton>(sheet.get(), "2011")->click();
    setEdit(sheet.get(), "2009", "80");
    ASSERT_TRUE(sheet->pressOk());
    // Compares the whole text, so the order and the column layout count too. The two new lines
    // follow the untouched default text, and the hex 80 typed above appears as decimal 128,
    // right-aligned in its column.
    EXPECT_EQ(sheet->text(),
              cDefault() +
                  "UseXDATA             int      0\n"
                  "StackBase            int    128\n");
}

TEST_F(SheetTest, LeavingTheStackBaseChecksItAndKeepsTheLastGoodValue)
{
    auto sheet = open(true);
    ASSERT_TRUE(sheet->setCurrentPage(1));
    // The cast holds because open(true) makes this class. The reference reaches into the sheet and
    // must not be used after it is gone.
    auto &options = static_cast<Fenn51v1PSheet &>(*sheet).options;
    setEdit(sheet.get(), "2009", "xyz");
    leaveEdit(sheet.get(), "2009");
    expectOneError("Invalid C Stack Base Address");
    // A refused value does not reach the options: they keep 0x4000 while the field still shows
    // xyz, and Apply stays disabled because nothing has changed.
    EXPECT_EQ(options.stackBase, 0x4000);
    auto *apply = control<QPushButton>(sheet.get(), "ID_APPLY_NOW");
    EXPECT_FALSE(apply->isEnabled());

    prompter_.clear();
    // External memory is selected, so 0x100 is within range. Leaving the field is enough to store
    // it in the options and enable Apply, without OK or a page turn.
    setEdit(sheet.get(), "2009", "100");
    leaveEdit(sheet.get(), "2009");
    EXPECT_TRUE(prompter_.asked().empty());
    EXPECT_EQ(options.stackBase, 0x100);
    EXPECT_TRUE(apply->isEnabled());
}

TEST_F(SheetTest, ClickingOkChecksTheStackBaseOnceAndCancelNotAtAll)
{
    for (const char *button : {"IDOK", "IDCANCEL"}) {
        prompter_.clear();
        auto sheet = open(true);
        ASSERT_TRUE(sheet->setCurrentPage(1));
        // Qt gives a widget the keyboard focus only in the active window, and hasFocus() below
        // depends on it.
        QApplication::setActiveWindow(sheet.get());
        auto *edit = control<QLineEdit>(sheet.get(), "2009");
        edit->setFocus();
        edit->setText("xyz");
        // A mouse click can take the focus from the field before the button acts, so leaving the
        // field and pressing OK could each report the bad value. One error is allowed for OK, with
        // the focus back in the field, and none for Cancel.
        QTest::mouseClick(control<QPushButton>(sheet.get(), button), Qt::LeftButton);
        if (std::string(button) == "IDOK") {
            expectOneError("Invalid C Stack Base Address");
            EXPECT_TRUE(edit->hasFocus());
        } else {
            EXPECT_TRUE(prompter_.asked().empty());
            EXPECT_EQ(sheet->result(), QDialog::Rejected);
        }
    }
}

TEST_F(SheetTest, PagesNeverShownStillWriteTheirLines)
{
    auto c = open(true);
    // OK is pressed without turning to the memory page, whose defaults must be written
    // nonetheless: 16384 is 0x4000.
    ASSERT_TRUE(c->pressOk());
    EXPECT_EQ(c->text(),
              cDefault() +
                  "UseXDATA             int      1\n"
                  "StackBase            int  16384\n");

    // Only the processor and the folder are given. They must come back unchanged, with the missing
    // keys added after them in a fixed order at their defaults. A hex value of zero is written as
    // a plain 0 without the 0x.
    const std::string bare = "Processor            int     52\n"
                             "AsmIncludeDirectory  str \"" +
        includeFolder() + "\"\n";
    auto a = open(false, bare);
    ASSERT_TRUE(a->pressOk());
    EXPECT_EQ(a->text(),
              bare +
                  "GenerateListFile     int      0\n"
                  "GenerateSymbolList   int      0\n"
                  "Code                 hex  0x100\n"
                  "Xdata                hex 0x7000\n"
                  "Data                 hex   0x20\n"
                  "Idata                hex   0x80\n"
                  "Bit                  hex      0\n"
                  "Entry                hex      0\n"
                  "GenerateDebugInfo    int      0\n");
}

TEST_F(SheetTest, AShownMemoryPageWritesItsControlsAndAnUnshownOneTheText)
{
    std::string text = cDefault() + "StackBase            int  74565\n";  // 0x12345
    auto unshown = open(true, text);
    ASSERT_TRUE(unshown->pressOk());
    // The page was never shown, so the value passes through untouched, although it is above the
    // FFFF the field itself would accept.
    EXPECT_EQ(intValue(unshown->text(), "StackBase"), 0x12345);

    auto shown = open(true, text);
    ASSERT_TRUE(shown->setCurrentPage(1));
    // The field shows the low sixteen bits, so 0x12345 becomes 0x2345. Having been shown once, the
    // page writes this value on OK even after the user has gone back to the first page.
    EXPECT_EQ(editText(shown.get(), "2009"), "0x2345");
    ASSERT_TRUE(shown->setCurrentPage(0));
    ASSERT_TRUE(shown->pressOk());
    EXPECT_EQ(intValue(shown->text(), "StackBase"), 0x2345);
}

TEST_F(SheetTest, ProcessorSelectionAndWriteBack)
{
    // A processor number outside the list selects item 0. If the selection is left alone, some of
    // these numbers survive, as 537, 320 and 535 do, while 80 and 7 are written as 51. An actual
    // choice replaces the number: 537 with item 1 chosen gives 52.
    const struct {
        bool cSheet;
        int inText;
        int item;    // selected at start
        int select;  // -1: left alone
        int written;
    } cases[] = {
        {false, 80, 0, -1, 51}, {false, 515, 2, -1, 515}, {false, 52, 1, 0, 51},   {false, 537, 0, -1, 537},
        {false, 537, 0, 1, 52}, {false, 320, 0, -1, 320}, {true, 515, 2, -1, 515}, {true, 535, 0, -1, 535},
        {true, 32, 0, 2, 515},  {true, 7, 0, -1, 51},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.inText) + " select " + std::to_string(c.select));
        std::string text = c.cSheet ? cDefault() : asmDefault();
        ASSERT_TRUE(_ModifyIntProperty(text, "Processor", c.inText));
        auto sheet = open(c.cSheet, text);
        auto *combo = control<QComboBox>(sheet.get(), "1004");
        EXPECT_EQ(combo->currentIndex(), c.item);
        // The guard is needed because setCurrentIndex(-1) would clear the selection instead of
        // leaving it alone.
        if (c.select >= 0)
            combo->setCurrentIndex(c.select);
        ASSERT_TRUE(sheet->pressOk());
        EXPECT_EQ(intValue(sheet->text(), "Processor"), c.written);
    }
}

TEST_F(SheetTest, FirstPagesShowTheirValues)
{
    std::string text = asmDefault();
    ASSERT_TRUE(_ModifyIntProperty(text, "GenerateSymbolList", 1));
    auto a = open(false, text);
    EXPECT_FALSE(control<QCheckBox>(a.get(), "1023")->isChecked());
    EXPECT_TRUE(control<QCheckBox>(a.get(), "1024")->isChecked());
    EXPECT_EQ(editText(a.get(), "1018").toStdString(), includeFolder());

    auto c = open(true);
    EXPECT_TRUE(control<QCheckBox>(c.get(), "2005")->isChecked());
    EXPECT_EQ(editText(c.get(), "2004").toStdString(), includeFolder());

    // Without a folder of its own the assembler page offers the suite's
    // Include folder; the compiler page leaves the folder empty.
    auto noFolder = open(false, "Processor int 51\n");
    EXPECT_EQ(editText(noFolder.get(), "1018").toStdString(), includeFolder());
    auto noCFolder = open(true, "Processor int 51\n");
    EXPECT_EQ(editText(noCFolder.get(), "2004"), "");
}

TEST_F(SheetTest, ChangeChoosesTheIncludeFolder)
{
    fs::create_directories(root_ / "Other");
    for (bool cSheet : {false, true}) {
        auto sheet = open(cSheet);
        QString caption;
        // The handler is set before the click, because the click returns only after the modal
        // dialog has closed.
        guitest::onNextModal([&](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            ASSERT_NE(dialog, nullptr);
            caption = dialog->windowTitle();
            dialog->setDirectory(QString::fromStdString((root_ / "Other").string()));
            // QFileDialog::accept() is protected. The call through QDialog is allowed and, being
            // virtual, still reaches the file dialog's version.
            static_cast<QDialog *>(dialog)->accept();
        });
        control<QPushButton>(sheet.get(), cSheet ? "2003" : "1017")->click();
        EXPECT_EQ(caption, cSheet ? "Select C Include Directory" : "Select Asm Include Directory");
        // The sheet adds the trailing slash to the chosen folder, in the field and in the stored
        // property alike.
        const std::string chosen = (root_ / "Other").string() + "/";
        EXPECT_EQ(editText(sheet.get(), cSheet ? "2004" : "1018").toStdString(), chosen);
        ASSERT_TRUE(sheet->pressOk());
        std::string folder;
        ASSERT_TRUE(_GetStrProperty(sheet->text(), cSheet ? "CIncludeDirectory" : "AsmIncludeDirectory", &folder));
        EXPECT_EQ(folder, chosen);
    }
}

TEST_F(SheetTest, ApplyIsEnabledByChangesAndWritesWithoutClosing)
{
    auto sheet = open(false);
    auto *apply = control<QPushButton>(sheet.get(), "ID_APPLY_NOW");
    EXPECT_FALSE(apply->isEnabled());
    // Leaving the page unchanged marks nothing.
    ASSERT_TRUE(sheet->setCurrentPage(1));
    EXPECT_FALSE(apply->isEnabled());
    ASSERT_TRUE(sheet->setCurrentPage(0));
    control<QComboBox>(sheet.get(), "1004")->setCurrentIndex(1);
    // The first page's change is looked at after leaving the page. Until Apply is clicked, the
    // property text still holds the old processor.
    ASSERT_TRUE(sheet->setCurrentPage(1));
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_EQ(intValue(sheet->text(), "Processor"), 51);
    apply->click();
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_EQ(intValue(sheet->text(), "Processor"), 52);
    EXPECT_TRUE(sheet->isVisible());

    // A folder differing only in case is no change; the memory page counts
    // a change back as none.
    auto c = open(true);
    // The folder has to exist to pass the check on the page turn, so that only the comparison with
    // the old name decides about Apply.
    fs::create_directories(root_ / "INCLUDE");
    setEdit(c.get(), "2004", (root_ / "INCLUDE").string() + "/");
    ASSERT_TRUE(c->setCurrentPage(1));
    auto *cApply = control<QPushButton>(c.get(), "ID_APPLY_NOW");
    EXPECT_FALSE(cApply->isEnabled());
    // The memory page compares with the stored state on each of these clicks, so no page turn is
    // needed before looking at Apply.
    control<QRadioButton>(c.get(), "2011")->click();
    EXPECT_TRUE(cApply->isEnabled());
    control<QRadioButton>(c.get(), "2010")->click();
    EXPECT_FALSE(cApply->isEnabled());
}
