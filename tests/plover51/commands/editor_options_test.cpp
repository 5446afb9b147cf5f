// Editor Options and Syntax Coloring: the tabs, the "All Files" merge, the
// tab-size range, the colours, and the open sources taking the new
// settings.

#include "commands_fixture.h"

#include "plover51/editor/editor_options_dlg.h"
#include "plover51/editor/editor_profile.h"
#include "plover51/editor/syntax_coloring_dlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

using namespace plover51;
using namespace plover51::test;

namespace {

// The three types as the tests store them: font, tab size, "Keep tabs".
struct StoredType {
    EditorSection section;
    const char *font;
    int tabSize;
    // 0 has the Tab key insert spaces and 1 keeps the tab character, so this is the reverse of
    // check box 1007, which is checked for 0.
    int keepTabs;
};
// The rows differ on purpose in all three values: two faces, tab sizes 4, 8 and 6, and both states
// of keepTabs. A merged view of them then has no common value to show. The sizes lie within the
// dialog's range of 2 to 16.
constexpr StoredType Stored[] = {{EditorSection::C, "Courier New", 4, 0},
                                 {EditorSection::Assembly, "Arial", 8, 1},
                                 {EditorSection::Default, "Arial", 6, 0}};

class EditorOptionsTest : public CommandsTest {
protected:
    // Reads each section first and changes four fields, so whatever else the settings hold is
    // written back as it was. The tests call it before they build a dialog or open a source.
    static void storeTypes()
    {
        for (const StoredType &t : Stored) {
            EditorSettings settings = ReadEditorSettings(t.section);
            settings.fontName = t.font;
            settings.tabSize = t.tabSize;
            settings.keepTabs = t.keepTabs;
            // Off for the three types, so an auto indent of 1 read back later can come only from
            // the dialog.
            settings.autoIndent = 0;
            WriteEditorSettings(t.section, settings);
        }
    }
    // The dialogs name their controls by decimal id, so 1028 is looked up as "1028". The result is
    // null if no child of that widget type has the name, and most callers use it unchecked.
    template <class Widget> static Widget *child(QWidget &dialog, int id)
    {
        return dialog.findChild<Widget *>(QString::number(id));
    }
};

}  // namespace

TEST_F(EditorOptionsTest, TabSizesOneAndSeventeenAreRefusedAndTheTabStays)
{
    ZEditorOptionsDlg dialog;
    ASSERT_TRUE(dialog.showTab(ZEditorOptionsDlg::CFilesTab));
    QLineEdit *size = child<QLineEdit>(dialog, 1028);
    ASSERT_NE(size, nullptr);
    // 1 and 17 lie just outside the range and "x" is no number. Each must hold the dialog on the C
    // tab, since leaving a tab is when its field is checked.
    for (const char *bad : {"1", "17", "x"}) {
        size->setText(QString::fromLatin1(bad));
        EXPECT_FALSE(dialog.showTab(ZEditorOptionsDlg::AssemblyFilesTab)) << bad;
        EXPECT_EQ(dialog.currentTab(), ZEditorOptionsDlg::CFilesTab) << bad;
    }
    // One message for each of the three refused values, so the dialog neither stays silent nor
    // asks twice.
    const std::vector<std::string> texts = boxTexts();
    ASSERT_EQ(texts.size(), 3U);
    EXPECT_EQ(texts[0], "Please enter an integer between 2 and 16.");
    // Both ends of the range are accepted. The value reaches types()[0], the C entry, on leaving
    // the tab and without accept(). Going back to the C tab makes the next size belong to that
    // type again.
    for (const char *good : {"2", "16"}) {
        size->setText(QString::fromLatin1(good));
        EXPECT_TRUE(dialog.showTab(ZEditorOptionsDlg::AssemblyFilesTab)) << good;
        EXPECT_EQ(dialog.types()[0].tabSize, QString::fromLatin1(good).toInt());
        ASSERT_TRUE(dialog.showTab(ZEditorOptionsDlg::CFilesTab));
    }
}

TEST_F(EditorOptionsTest, AllFilesLeavesMixedValuesAsEachTypeHasThem)
{
    storeTypes();
    ZEditorOptionsDlg dialog;
    ASSERT_EQ(dialog.currentTab(), ZEditorOptionsDlg::AllFilesTab);
    // Courier New against Arial: no common face for the font button.
    EXPECT_EQ(dialog.shownValues().fontName, "");
    // 4, 8 and 6 have no common value, so the field is empty rather than showing one type's size.
    EXPECT_EQ(child<QLineEdit>(dialog, 1028)->text(), QString());
    QCheckBox *insertSpaces = child<QCheckBox>(dialog, 1007);
    // keepTabs is 0, 1 and 0 across the types, which the box shows as its third state.
    EXPECT_EQ(insertSpaces->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(child<QPushButton>(dialog, 1030)->isEnabled());
    child<QCheckBox>(dialog, 1006)->setCheckState(Qt::Checked);
    // The field left empty and the box left partially checked must count as "no change" here.
    // Written as values, they would overwrite, for example, the assembly size of 8.
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);

    // Each type keeps its font, tab size and "Keep tabs"; auto indent is
    // set for all.
    for (const StoredType &e : Stored) {
        // Read from the stored settings, not from the dialog, so this covers the writing as well
        // as the merge.
        const EditorSettings settings = ReadEditorSettings(e.section);
        EXPECT_EQ(settings.fontName, e.font);
        EXPECT_EQ(settings.tabSize, e.tabSize);
        EXPECT_EQ(settings.keepTabs, e.keepTabs);
        EXPECT_EQ(settings.autoIndent, 1);
    }
}

TEST_F(EditorOptionsTest, ATypeTabEditsOnlyItsTypeAndOffersSyntaxColoring)
{
    storeTypes();
    ZEditorOptionsDlg dialog;
    ASSERT_TRUE(dialog.showTab(ZEditorOptionsDlg::AssemblyFilesTab));
    EXPECT_TRUE(child<QPushButton>(dialog, 1030)->isEnabled());
    EXPECT_EQ(child<QLineEdit>(dialog, 1028)->text(), QStringLiteral("8"));
    // "Keep tabs" is on for assembly files: spaces are not inserted.
    EXPECT_EQ(child<QCheckBox>(dialog, 1007)->checkState(), Qt::Unchecked);
    // One type has no mixed value, so the third state is offered on the "All Files" tab but not
    // here.
    EXPECT_FALSE(child<QCheckBox>(dialog, 1007)->isTristate());
    child<QLineEdit>(dialog, 1028)->setText(QStringLiteral("3"));
    // Gives the font directly, with no font dialog. The first true is stored as a weight of 700.
    dialog.setChosenFont(QStringLiteral("DejaVu Sans Mono"), 11, true, false);
    dialog.accept();
    const EditorSettings assembly = ReadEditorSettings(EditorSection::Assembly);
    EXPECT_EQ(assembly.tabSize, 3);
    EXPECT_EQ(assembly.fontName, "DejaVu Sans Mono");
    EXPECT_EQ(assembly.fontSize, 11);
    EXPECT_EQ(assembly.fontWeight, 700);
    // Still the 4 of storeTypes(): the 3 typed on the assembly tab has not reached the C files.
    EXPECT_EQ(ReadEditorSettings(EditorSection::C).tabSize, 4);
}

TEST_F(EditorOptionsTest, OpenSourcesTakeTheNewSettings)
{
    ZSourceDoc *source = open(file("main.asm", "\tnop\n"));
    ZSourceView *view = viewOf(source);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->tabWidth(), 4);
    ZEditorOptionsDlg dialog;
    ASSERT_TRUE(dialog.showTab(ZEditorOptionsDlg::AssemblyFilesTab));
    child<QLineEdit>(dialog, 1028)->setText(QStringLiteral("8"));
    dialog.accept();
    // accept() stores the settings; this call brings them to the sources already open. The
    // document and its view are then checked apart, since each has its own tab width.
    commands->ApplyEditorOptions();
    EXPECT_EQ(source->settings().tabSize, 8);
    EXPECT_EQ(view->tabWidth(), 8);
}

TEST_F(EditorOptionsTest, InsertSpacesMakesTheTabKeyInsertSpaces)
{
    // Assembly files start with keepTabs 1, so the first case below, which expects 0, is a real
    // change.
    storeTypes();
    const QString path = file("main.asm", "x\n");
    ZSourceDoc *source = open(path);
    ZSourceView *view = viewOf(source);
    ASSERT_NE(view, nullptr);
    const struct {
        Qt::CheckState box;
        int keepTabs;
        const char *saved;
    } cases[] = {{Qt::Checked, 0, "    x\n"}, {Qt::Unchecked, 1, "\tx\n"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keepTabs);
        ZEditorOptionsDlg dialog;
        ASSERT_TRUE(dialog.showTab(ZEditorOptionsDlg::AssemblyFilesTab));
        // storeTypes() left the size at 8. With 4, one Tab at the start of the line gives four
        // spaces in the first case.
        child<QLineEdit>(dialog, 1028)->setText(QStringLiteral("4"));
        child<QCheckBox>(dialog, 1007)->setCheckState(c.box);
        dialog.accept();
        EXPECT_EQ(ReadEditorSettings(EditorSection::Assembly).keepTabs, c.keepTabs);
        commands->ApplyEditorOptions();

        // An empty selection at position 0: with lines selected, Tab could indent them instead of
        // inserting at the caret. The 0L picks the overload taking a long, where a plain 0 would
        // also fit the pointer ones.
        view->SendScintilla(QsciScintilla::SCI_SETSEL, 0, 0L);
        QTest::keyClick(view, Qt::Key_Tab);
        // Saved so that the bytes in the file tell a tab from spaces, which look alike in the
        // view.
        ASSERT_TRUE(source->DoSave(path));
        EXPECT_EQ(suite_test::fileBytes(path.toStdString()), c.saved);
        // Undoes the insertion, so the second case starts from "x" again and not from an indented
        // line.
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    }
}

TEST_F(EditorOptionsTest, SyntaxColoringReadsLowBitsAndWritesThreeNumbers)
{
    {
        auto profile = OpenProfile();
        // 300 does not fit in a byte. Its low eight bits are 300 - 256 = 44, the red value
        // expected below.
        profile->setValue(QStringLiteral("Editor/C Files/Keyword"), QStringLiteral("300,20,10"));
        profile->setValue(QStringLiteral("Editor/C Files/Comment Start 2"), QStringLiteral("/*"));
    }
    ZSyntaxColoringDlg dialog(EditorSection::C);
    EXPECT_EQ(dialog.colour(ZSyntaxColoringDlg::KeywordColour), (Rgb{44, 20, 10}));
    EXPECT_EQ(child<QLineEdit>(dialog, 32850)->text(), QStringLiteral("/*"));
    dialog.setColour(ZSyntaxColoringDlg::QuoteColour, {1, 2, 3});
    dialog.setColour(ZSyntaxColoringDlg::BackgroundColour, {250, 250, 200});
    // Samples on the background colour, each in its own colour.
    const QPalette quote = child<QLabel>(dialog, 32855)->palette();
    EXPECT_EQ(quote.color(QPalette::WindowText), QColor(1, 2, 3));
    EXPECT_EQ(quote.color(QPalette::Window), QColor(250, 250, 200));
    EXPECT_EQ(child<QLabel>(dialog, 32854)->palette().color(QPalette::Window), QColor(250, 250, 200));
    child<QCheckBox>(dialog, 32843)->setChecked(false);
    child<QLineEdit>(dialog, 32848)->setText(QStringLiteral("#"));
    dialog.accept();

    auto profile = OpenProfile();
    profile->beginGroup(QStringLiteral("Editor/C Files"));
    // The keyword colour was never set in the dialog, yet it is written back as the reduced 44,
    // not the 300 it was read from.
    EXPECT_EQ(profile->value(QStringLiteral("Keyword")).toString(), QStringLiteral("44,20,10"));
    EXPECT_EQ(profile->value(QStringLiteral("Quote")).toString(), QStringLiteral("1,2,3"));
    EXPECT_EQ(profile->value(QStringLiteral("Background")).toString(), QStringLiteral("250,250,200"));
    // Check box 32843, cleared above, is stored as "Chroma".
    EXPECT_EQ(profile->value(QStringLiteral("Chroma")).toInt(), 0);
    EXPECT_EQ(profile->value(QStringLiteral("Comment Start 1")).toString(), QStringLiteral("#"));
    EXPECT_EQ(ReadEditorSettings(EditorSection::C).quote, (Rgb{1, 2, 3}));
}
