// The SFR bar in the main IDE started for real, offscreen, on the simulated
// chip: the SFR list from the installation's definition file, values edited
// into the chip, the watch list with the Watch dialog, the columns, and the
// tab change while the target runs.

#include "plover51/shell/ide_fixture.h"

#include "interfaces/vireo8031/vireo8031.h"
#include "plover51/debug/debug_commands.h"
#include "plover51/debug/debugger_parts.h"
#include "platform/files.h"
#include "plover51/debug/sfr_manager.h"
#include "plover51/debug/sfr_tree.h"
#include "plover51/debug/watch_dialog.h"
#include "plover51/debug/watch_tree.h"
#include "plover51/shell/accessors.h"
#include "plover51/shell/docking_bar.h"
#include "value_list_helpers.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

using namespace plover51;
using namespace plover51::test;

namespace {

// Fixture that runs the whole IDE with a DebuggerParts attached. The hooks take the place of a
// project and a build, so a test picks the chip by setting processor and then asking for a
// refresh.
class SfrWindowsTest : public IdeTest {
protected:
    void SetUp() override
    {
        IdeTest::SetUp();
        // The files must be in place before start(), as the first test finds the list already
        // loaded when SetUp returns. Only sfr51.inc and sfr515.inc are copied, so processors 52
        // and 53 have no file unless a test writes one.
        installSfrFiles(install(""));
        // Only stored here. The lambda dereferences app, so it must run once the application
        // exists, and before start() returns, because parts is used right after.
        configure = [this](IdeHooks &hooks) {
            parts = std::make_unique<DebuggerParts>(*app);
            // Reads the member at each call, so a test can switch the processor after start().
            hooks.project.activeProcessor = [this] { return processor; };
            // DEBUG mode on the chip as it is: no build, no session to start.
            hooks.project.activeExecutableDebugInfo = [] { return std::optional<bool>(true); };
            hooks.debug.buildAndDownload = [] { return true; };
            hooks.debug.startSession = [] { return true; };
        };
        ASSERT_TRUE(start());
        // Borrowed from parts and valid only until parts is reset.
        bar = parts->sfrBar();
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override
    {
        // The base teardown goes first, so that whatever it still calls through the hooks or the
        // bar finds the parts alive.
        IdeTest::TearDown();
        parts.reset();
    }
    static void pump() { pumpEvents(); }
    void showBar()
    {
        // The bar reads the chip only while it is shown, so tests that look at values call this
        // first.
        frame().bar(SfrBarId)->show();
        pump();
    }
    // Labels in column order. A column switched off is missing here and moves the later ones left,
    // which is why tests ask the list for valueColumn() and previousColumn().
    static QStringList header(const QTreeWidget &list)
    {
        QStringList labels;
        for (int c = 0; c < list.columnCount(); ++c)
            labels << list.headerItem()->text(c);
        return labels;
    }

    std::unique_ptr<DebuggerParts> parts;
    ZSfrManager *bar = nullptr;
    // Empty until a test sets it; the bar then loads sfr51.inc.
    std::optional<int> processor;
};

}  // namespace

// Takes the list through no processor, 515, 52 and 53. FindSfr and IsSfrListEmpty are given no
// list and answer for the one loaded last, so acc and cy are not used after a refresh.
TEST_F(SfrWindowsTest, TheSfrListIsTheActiveProcessorsFile)
{
    EXPECT_EQ(bar->sfrFile(), install("Include/sfr51.inc"));
    EXPECT_EQ(bar->tabs()->tabText(0), "SFR");
    EXPECT_EQ(bar->tabs()->tabText(1), "Watch");
    EXPECT_EQ(bar->ActiveList(), bar->sfrTree());
    const MEMVAL *acc = FindSfr("acc");
    ASSERT_NE(acc, nullptr);
    EXPECT_EQ(acc->address(), 0xE0);
    EXPECT_EQ(acc->space(), SfrSpace);
    const MEMVAL *cy = FindSfr("CY");
    ASSERT_NE(cy, nullptr);
    // CY is bit 7 of PSW, the register at D0H, and the address text names register and bit instead
    // of the bit address D7H.
    EXPECT_EQ(cy->AddressText(), "PSW.7");
    EXPECT_EQ(FindSfr("T2CON"), nullptr) << "the 8051 has no timer 2";

    // Another project's processor, on the refresh a project change posts.
    processor = 515;
    // Setting processor changes nothing by itself; the refresh makes the bar ask the hook again.
    app->hooks().debug.refreshDebugViews();
    EXPECT_EQ(bar->sfrFile(), install("Include/sfr515.inc"));
    EXPECT_NE(FindSfr("T2CON"), nullptr);

    // A file that cannot be read leaves the list empty, and says nothing.
    processor = 52;
    app->hooks().debug.refreshDebugViews();
    // The 515 entries were loaded just before, so an empty list shows that a failed read drops the
    // old entries too.
    EXPECT_TRUE(IsSfrListEmpty());
    EXPECT_TRUE(prompter.asked().empty());

    // One far larger than an SFR file can be is refused, and that is told.
    std::string huge;
    // Each line adds 15 bytes, so the loop ends 1 to 15 bytes above the limit: the smallest kind
    // of excess, not a huge one.
    while (huge.size() <= platform::kMaxSmallFileBytes)
        huge += "ACC DATA 0E0H\r\n";
    const std::string large = install("Include/sfr53.inc");
    // The message checked below quotes huge.size(), so the file has to be written byte for byte,
    // with no change to its line ends.
    suite_test::ScratchDir::writeFile(large, huge);
    processor = 53;
    app->hooks().debug.refreshDebugViews();
    EXPECT_TRUE(IsSfrListEmpty());
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(boxTexts().back(), "The SFR definition file " + large + " is too large to read: " +
                                     std::to_string(huge.size()) + " bytes, at most " +
                                     std::to_string(platform::kMaxSmallFileBytes) + ". The SFR list stays empty.");
}

// Answers are queued before the double-click that needs them, because the question comes up while
// the click is being handled.
TEST_F(SfrWindowsTest, AnSfrValueEditedInTheListReachesTheChip)
{
    ASSERT_TRUE(frame().SetIdeMode(1));
    showBar();
    ZSfrTree &list = *bar->sfrTree();
    ASSERT_EQ(list.topLevelItemCount(), static_cast<int>(list.Entries().size())) << "rebuilt on entering DEBUG mode";
    // An index into Entries(), usable as a tree row because the list has one top-level item for
    // each entry, in the same order.
    const int p1 = rowOf(list, "P1");
    ASSERT_GE(p1, 0);
    // As a session shows its start.
    VIREO8031_PutSFR(0x90, 0x81);
    // The byte was put into the chip behind the list's back. Marking makes the shown values out of
    // date, and showing lets the visible bar read them again.
    app->hooks().debug.markSfrViewsStale();
    app->hooks().debug.showSfrViews();
    EXPECT_EQ(list.topLevelItem(p1)->text(list.valueColumn()), "0x81");

    // Taken as hexadecimal without prefix or suffix: "5a" is 5AH, 90 in decimal.
    prompter.answerInput("5a");
    doubleClick(list, p1, ZValueListTree::NameColumn);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].text, "Input new value for watch \"P1\" :");
    EXPECT_EQ(prompter.asked()[0].caption, "Change Value");
    EXPECT_EQ(prompter.asked()[0].value, "0x81");
    EXPECT_EQ(VIREO8031_GetSFR(0x90), 0x5A);
    EXPECT_EQ(list.topLevelItem(p1)->text(list.valueColumn()), "0x5A");
    // The second read moves the value just written into the previous column, so the 0x81 from
    // before the edit is in neither column.
    EXPECT_EQ(list.topLevelItem(p1)->text(list.previousColumn()), "0x5A") << "read again after the write";

    // Beyond a byte: refused, nothing written; no number: nothing at all.
    prompter.clear();
    // The two double-clicks take these in order. 1FFH is 511, above 255, and brings the one box;
    // "zz" has no hexadecimal digit and brings none.
    prompter.answerInput("1FF");
    prompter.answerInput("zz");
    doubleClick(list, p1, list.valueColumn());
    doubleClick(list, p1, list.valueColumn());
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Byte value should be between 0x00 .. 0xFF"}));
    EXPECT_EQ(VIREO8031_GetSFR(0x90), 0x5A);

    // A bit of a register: 0 or 1 only.
    const int cy = rowOf(list, "CY");
    ASSERT_GE(cy, 0);
    prompter.clear();
    prompter.answerInput("2");
    prompter.answerInput("1");
    doubleClick(list, cy, list.valueColumn());
    doubleClick(list, cy, list.valueColumn());
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Bit value should be either 0 or 1"}));
    // CY is the top bit of PSW at D0H, hence the mask 80H; the other flags are left out of the
    // check.
    EXPECT_EQ(VIREO8031_GetSFR(0xD0) & 0x80, 0x80);

    // In place, only the value column takes a text.
    list.setCurrentItem(list.topLevelItem(p1), ZValueListTree::NameColumn);
    // The cast picks the public edit(index) of the base view, whose name a derived class hides if
    // it overrides the protected edit. An open editor would be a QLineEdit inside the viewport.
    static_cast<QAbstractItemView &>(list).edit(list.currentIndex());
    EXPECT_EQ(list.viewport()->findChild<QLineEdit *>(), nullptr) << "no editor on the name";
    // Setting the item's text does what a finished in-place edit does: the change goes to the chip
    // without a question, and "3C" is again read as hexadecimal.
    list.topLevelItem(p1)->setText(list.valueColumn(), "3C");
    EXPECT_EQ(VIREO8031_GetSFR(0x90), 0x3C);
}

TEST_F(SfrWindowsTest, ShowAddressesAndPreviousValueSwitchTheColumnsOfBothLists)
{
    EXPECT_EQ(header(*bar->sfrTree()), (QStringList{"Name", "Address", "Value", "Previous Value"}));
    bar->OnCommand(cmd::ShowAddressesOption);
    EXPECT_EQ(header(*bar->sfrTree()), (QStringList{"Name", "Value", "Previous Value"}));
    // The default given is 1, so a 0 can only come from a stored setting.
    EXPECT_EQ(GetProfileInt(QStringLiteral("Watches\\SFR"), QStringLiteral("Show Addresses"), 1), 0);
    bar->tabs()->setCurrentWidget(bar->watchTree());
    bar->OnCommand(cmd::ShowPreviousValueOption);
    // Address was switched off with the SFR list in front and Previous Value with the watch list,
    // yet the watch list has lost both.
    EXPECT_EQ(header(*bar->watchTree()), (QStringList{"Name", "Value"})) << "the lists share their options";

    QMenu menu;
    bar->watchTree()->AddContextMenuItems(menu, {5, 5});
    QStringList texts;
    // A star marks a checked entry. Only Hex has one, as both column options were switched off
    // above.
    for (const QAction *a : menu.actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isChecked() ? "*" : ""));
    EXPECT_EQ(texts,
              (QStringList{"Add Watch", "Delete Watch", "Change Value", "Refresh Watch", "Upload Watches",
                           "Download Watches", "-", "Hex*", "Show Addresses", "Show Previous Value", "-"}));
}

// One watch list taken through its life. The steps build on each other: the bit entry stays in row
// 0 and the byte entry in row 1 until the last delete.
TEST_F(SfrWindowsTest, AWatchIsAddedFlippedRenamedAndDeleted)
{
    ASSERT_TRUE(frame().SetIdeMode(1));
    showBar();
    bar->tabs()->setCurrentWidget(bar->watchTree());
    ZWatchTree &list = *bar->watchTree();
    // 08H has only bit 3 set, the bit the watch will name.
    VIREO8031_PutIDataMem(0x25, 0x08);

    // "20.3" names a bit: refused while "1 Byte" is chosen.
    fillWatchDialog("flag", "20.3", 1101, 1104);
    list.OnCommand(cmd::AddWatch);
    EXPECT_EQ(boxTexts(),
              (std::vector<std::string>{"Address implies bit variable but the \"Bit\" button is not active"}));
    EXPECT_TRUE(list.Entries().empty());

    // As a bit address 2BH is 43, and 43 / 8 is 5 with 3 left over: bit 3 of byte 20H + 5 = 25H.
    fillWatchDialog("flag", "2BH", 1101, 1106);
    list.OnCommand(cmd::AddWatch);
    ASSERT_EQ(list.Entries().size(), 1u);
    const MEMVAL *flag = list.Entries()[0];
    EXPECT_EQ(flag->space(), IDataSpace);
    EXPECT_EQ(flag->address(), 0x25);
    EXPECT_EQ(flag->bitNumber(), 3);
    // Upload goes from chip to list: bit 3 of 08H reads as 1.
    bar->OnCommand(cmd::UploadWatches);
    EXPECT_EQ(list.topLevelItem(0)->text(list.valueColumn()), "0x01");

    // A double-click on the value flips the bit in the chip at once.
    doubleClick(list, 0, list.valueColumn());
    EXPECT_EQ(VIREO8031_GetIDataMem(0x25), 0x00);
    EXPECT_EQ(list.topLevelItem(0)->text(list.valueColumn()), "0x00");

    // On the name: the Watch dialog; its OK renames and leaves the bit.
    guitest::onNextModal([](QWidget *modal) {
        // The address was typed as 2BH and comes back as byte and bit.
        EXPECT_EQ(modal->findChild<QLineEdit *>(QStringLiteral("1001"))->text(), "0x25.3");
        EXPECT_TRUE(modal->findChild<QRadioButton *>(QStringLiteral("1106"))->isChecked());
        modal->findChild<QLineEdit *>(QStringLiteral("1000"))->setText("ready");
        QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("1")), Qt::LeftButton);
    });
    doubleClick(list, 0, ZValueListTree::NameColumn);
    // The entry is fetched again, so the test does not depend on flag outliving the dialog.
    ASSERT_EQ(list.Entries().size(), 1u);
    EXPECT_EQ(list.Entries()[0]->name(), "ready");
    EXPECT_EQ(VIREO8031_GetIDataMem(0x25), 0x00);
    EXPECT_EQ(list.Entries()[0]->BitValue(), 0);

    // A byte after it, read in a hexadecimal column: "1A" is 1AH.
    list.setCurrentItem(list.topLevelItem(0));
    fillWatchDialog("count", "30H", 1101, 1104);
    // Insert opens the same dialog as the Add Watch command.
    QTest::keyClick(&list, Qt::Key_Insert);
    pump();
    ASSERT_EQ(list.Entries().size(), 2u);
    EXPECT_EQ(list.Entries()[1]->name(), "count");
    prompter.answerInput("1A");
    // Unlike a bit, a byte is not flipped: the double-click asks for a value.
    doubleClick(list, 1, list.valueColumn());
    EXPECT_EQ(VIREO8031_GetIDataMem(0x30), 0x1A);

    // Renamed in place; an empty name asks to delete, and No keeps the name.
    list.topLevelItem(1)->setText(ZValueListTree::NameColumn, "counter");
    EXPECT_EQ(list.Entries()[1]->name(), "counter");
    prompter.clear();
    prompter.answer(platform::Answer::No);
    list.topLevelItem(1)->setText(ZValueListTree::NameColumn, "");
    // Gives the question and the restored name time to arrive, should they wait for the event
    // loop.
    pump();
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Would you like to delete \"counter\" ?"}));
    EXPECT_EQ(list.topLevelItem(1)->text(ZValueListTree::NameColumn), "counter");

    // Delete asks first; No keeps it.
    prompter.clear();
    // One answer for each press of Delete, taken in order.
    prompter.answer(platform::Answer::No);
    prompter.answer(platform::Answer::Yes);
    list.setCurrentItem(list.topLevelItem(0));
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(list.Entries().size(), 2u);
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(
        boxTexts(),
        (std::vector<std::string>{"Would you like to delete \"ready\" ?", "Would you like to delete \"ready\" ?"}));
    // With row 0 gone "counter" moves up to index 0, in the entries and in the tree alike.
    ASSERT_EQ(list.Entries().size(), 1u);
    EXPECT_EQ(list.Entries()[0]->name(), "counter");
    EXPECT_EQ(list.topLevelItemCount(), 1);
}

TEST_F(SfrWindowsTest, ATabChangeWhileTheTargetRunsOnlyBeeps)
{
    ASSERT_TRUE(frame().SetIdeMode(1));
    showBar();
    ZSfrTree &list = *bar->sfrTree();
    const int p1 = rowOf(list, "P1");
    VIREO8031_PutSFR(0x90, 0x11);
    app->hooks().debug.markSfrViewsStale();
    app->hooks().debug.showSfrViews();
    EXPECT_EQ(list.topLevelItem(p1)->text(list.valueColumn()), "0x11");

    // Not marked stale this time, so only the tab change can bring 22H into the list. While the
    // target runs, the old 11H must stay.
    VIREO8031_PutSFR(0x90, 0x22);
    frame().SetDebugState(Running);
    // Tab 0 is in front, so going to 1 and back makes two real changes and two beeps.
    bar->tabs()->setCurrentIndex(1);
    bar->tabs()->setCurrentIndex(0);
    ASSERT_EQ(prompter.asked().size(), 2u);
    EXPECT_EQ(prompter.asked()[0].kind, platform::PromptRecord::Kind::Beep);
    EXPECT_EQ(frame().DebugState(), Running);
    EXPECT_EQ(list.topLevelItem(p1)->text(list.valueColumn()), "0x11") << "nothing read";

    frame().SetDebugState(Paused);
    bar->tabs()->setCurrentIndex(1);
    bar->tabs()->setCurrentIndex(0);
    pump();
    EXPECT_EQ(frame().DebugState(), Paused);
    EXPECT_EQ(list.topLevelItem(p1)->text(list.valueColumn()), "0x22");

    // Hidden, the bar reads nothing.
    frame().bar(SfrBarId)->hide();
    // The same two calls that brought 11H into the list at the start now have no effect, and the
    // 22H read while paused remains.
    VIREO8031_PutSFR(0x90, 0x33);
    app->hooks().debug.markSfrViewsStale();
    app->hooks().debug.showSfrViews();
    EXPECT_EQ(list.topLevelItem(p1)->text(list.valueColumn()), "0x22");
}
