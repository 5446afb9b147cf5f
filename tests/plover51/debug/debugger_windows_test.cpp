// The debugger's windows in the main IDE started for real, offscreen, on
// the simulated chip: the memory bar and its pages, the Breakpoints dialog,
// and the breakpoints applied on entering DEBUG mode.

#include "plover51/shell/ide_fixture.h"

#include "interfaces/vireo8031/vireo8031.h"
#include "plover51/debug/breakpoints_dialog.h"
#include "plover51/debug/debug_commands.h"
#include "plover51/debug/debugger_parts.h"
#include "plover51/debug/mem_page_manager.h"
#include "plover51/debug/mem_page_view.h"
#include "plover51/editor/marker_geometry.h"
#include "plover51/editor/source_doc.h"
#include "plover51/shell/accessors.h"
#include "plover51/shell/private_messages.h"
#include "tests/plover51/debug/counter_program.h"
#include "toolchain/tovan51/tovan51.h"

#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <Qsci/qsciscintilla.h>

using namespace plover51;
using namespace plover51::test;

namespace {

// Runs the IDE with a DebuggerParts whose build step is replaced: it assembles CounterProgram in
// the scratch folder and loads the hex file into the simulated chip. Starting a session just
// succeeds, and stopping one only sets the state back to ReadyAtEntry. The tests act through the
// memory bar, the breakpoint list and the frame, then check the windows against the chip's memory
// or the stored settings. A test that needs code in the chip enters DEBUG mode first, as that is
// what runs the build.
class DebuggerWindowsTest : public IdeTest {
protected:
    void SetUp() override
    {
        IdeTest::SetUp();
        // Must be assigned before start(): the parts are made inside this function, and the memory
        // bar is fetched from them straight afterwards.
        configure = [this](IdeHooks &hooks) {
            parts = std::make_unique<DebuggerParts>(*app);
            // A build that assembles the program and loads it.
            hooks.project.activeExecutableDebugInfo = [] { return std::optional<bool>(true); };
            // The source is written anew at each build, so counter.asm exists only after a first
            // build. A failed assembly returns false before anything is loaded into the chip.
            hooks.debug.buildAndDownload = [this] {
                const std::string source = scratch / "counter.asm";
                suite_test::ScratchDir::writeFile(source, CounterProgram);
                if (Tovan51v1Assemble(ProcessorOther, source.c_str(), nullptr) != 0)
                    return false;
                // The base path carries no extension; the hex file loaded next lies at the same
                // base, with .hex added.
                SetDebugBasePath(scratch / "counter");
                return VIREO8031_ReadHexFile((scratch / "counter.hex").c_str()) == VIREO8031_HEX_LOADED;
            };
            hooks.debug.startSession = [] { return true; };
            hooks.debug.stopDebugging = [this] { frame().SetDebugState(ReadyAtEntry); };
        };
        ASSERT_TRUE(start());
        bar = parts->memoryBar();
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override
    {
        IdeTest::TearDown();
        // The parts were built on *app and are released only once the base class has finished its
        // own teardown. From here on bar must not be used.
        parts.reset();
    }

    // Several passes are made because handling one event can post others, such as a layout or
    // repaint after a show.
    static void pump()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // The row must exist, since topLevelItem() gives null past the end and the result is used
    // unchecked. Tests therefore assert the row count before reading cells.
    QString cell(ZMemPageView &view, int row, int column) { return view.topLevelItem(row)->text(column); }

    std::unique_ptr<DebuggerParts> parts;
    // Borrowed from parts, not owned here; set once the IDE has started.
    ZMemPageManager *bar = nullptr;
};

}  // namespace

// Follows the reference count of one cached page. A page number is the high byte of the address,
// so page 12H covers 1200H to 12FFH and is looked up as 0x1200.
TEST_F(DebuggerWindowsTest, APageOpensOnceAndItsWindowHoldsThePage)
{
    CMemPageCache &code = parts->caches()->cache(CodeSpace);
    ZMemPageView *first = bar->OpenPage(CodeSpace, 0x12);
    bar->OnCommand(cmd::NewInternalMemoryPage);
    bar->OnCommand(cmd::NewSfrMemoryPage);
    // Asking again for an open page selects its existing window, though two others were opened
    // since, and takes no second reference: the count below is still 1.
    EXPECT_EQ(bar->OpenPage(CodeSpace, 0x12), first);
    EXPECT_EQ(bar->GetSelectedPageIndex(), 0);
    QStringList labels;
    for (int i = 0; i < bar->pageCount(); ++i)
        labels << bar->tabs()->tabText(i);
    EXPECT_EQ(labels, (QStringList{"Code 12", "Internal", "Sfr"}));
    EXPECT_EQ(code.page(0x1200)->refCount, 1);

    {
        // Address 1234H lies in page 12H, so the watch shares the window's cached page and raises
        // its count to 2. The braces matter: the watch's destruction at their end drops the last
        // reference.
        const MEMVAL watch(parts->caches(), CodeSpace, "table", 0x1234, "", -1, 0, 0);
        EXPECT_EQ(code.page(0x1200)->refCount, 2);
        // Closes the selected page, which is Code 12 since the repeated OpenPage above brought it
        // to the front.
        bar->OnCommand(cmd::CloseMemoryPage);
        EXPECT_EQ(bar->pageCount(), 2);
        EXPECT_EQ(bar->PageWindow(CodeSpace, 0x12), nullptr);
        ASSERT_NE(code.page(0x1200), nullptr) << "the watch keeps the page";
        EXPECT_EQ(code.page(0x1200)->refCount, 1);
    }
    EXPECT_EQ(code.page(0x1200), nullptr);
    EXPECT_EQ(parts->caches()->cache(IDataSpace).page(0)->refCount, 2) << "the caches' own and the window's";
}

// Of the three answers, "1G" is not hexadecimal and "100" is 256, above FFH, so each leads to
// another prompt. " 7f " is taken despite its blanks and gives page 7F.
TEST_F(DebuggerWindowsTest, ANewPageIsAskedForUntilItReadsAsHexadecimalBelow100H)
{
    prompter.answerInput("1G");
    prompter.answerInput("100");
    prompter.answerInput(" 7f ");
    bar->OnCommand(cmd::NewCodeMemoryPage);
    ASSERT_EQ(prompter.asked().size(), 3u);
    for (const platform::PromptRecord &r : prompter.asked()) {
        EXPECT_EQ(r.text, "Enter Page No (00..FF) ?");
        EXPECT_EQ(r.caption, "Code Memory Page");
    }
    ASSERT_EQ(bar->pageCount(), 1);
    EXPECT_EQ(bar->tabs()->tabText(0), "Code 7F");

    prompter.clear();
    // An empty optional stands for a cancelled prompt: it ends the asking after one question and
    // opens no page.
    prompter.answerInput(std::nullopt);
    bar->OnCommand(cmd::NewDataMemoryPage);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].caption, "Data Memory Page");
    EXPECT_EQ(bar->pageCount(), 1);
}

TEST_F(DebuggerWindowsTest, TheGridShowsThePageAndEditsReachTheTargetOnlyWithDownload)
{
    // Every byte of the page gets a different value, so a cell that reads the wrong offset shows.
    // Offset 12H holds 255 - 18 = 237, or EDH.
    for (unsigned i = 0; i < 256; ++i)
        VIREO8031_PutXDataMem(0x2000 + i, static_cast<unsigned char>(255 - i));
    ZMemPageView &view = *bar->OpenPage(XDataSpace, 0x20);
    bar->parentWidget()->show();
    pump();
    EXPECT_EQ(view.topLevelItemCount(), 0) << "rows are made in DEBUG mode only";
    // This test never enters DEBUG mode, so it makes the rows itself. They show "." until Upload
    // reads the chip.
    view.Rebuild();
    ASSERT_EQ(view.topLevelItemCount(), 16);
    EXPECT_EQ(cell(view, 15, ZMemPageView::AddressColumn), "20F0");
    EXPECT_EQ(cell(view, 1, 3), ".");
    view.Upload();
    EXPECT_EQ(cell(view, 0, 1), "FF");
    // Column 1 is a row's first byte, so row 1, column 3 is offset 16 + 2 = 18, address 2012H.
    EXPECT_EQ(cell(view, 1, 3), "ED");
    EXPECT_EQ(cell(view, 1, ZMemPageView::SeparatorColumn), "");
    // The last byte, offset 255, stands in column 17 rather than 16 because the separator takes up
    // a column among the bytes.
    EXPECT_EQ(cell(view, 15, 17), "00");

    // A double-click on the address column edits nothing.
    const auto doubleClick = [&](int row, int column) {
        const QRect rect = view.visualRect(view.model()->index(row, column));
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        pump();
    };
    doubleClick(1, ZMemPageView::AddressColumn);
    EXPECT_TRUE(prompter.asked().empty());

    prompter.answerInput("5a");
    doubleClick(1, 3);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].text, "Input New Value ?");
    EXPECT_EQ(prompter.asked()[0].caption, "Change Value");
    EXPECT_EQ(prompter.asked()[0].value, "ED");
    EXPECT_EQ(cell(view, 1, 3), "5A");
    EXPECT_EQ(VIREO8031_GetXDataMem(0x2012), 0xED) << "the copy only";

    view.OnCommand(cmd::DownloadWatches);
    EXPECT_EQ(VIREO8031_GetXDataMem(0x2012), 0x5A);
    // The neighbour keeps its uploaded value, 255 - 19 = 236 or ECH, so the download changed
    // nothing next to the edited byte.
    EXPECT_EQ(VIREO8031_GetXDataMem(0x2013), 0xEC);
    EXPECT_EQ(cell(view, 1, 3), "5A");
}

TEST_F(DebuggerWindowsTest, TheTreesMenuAndItsHexOption)
{
    ZMemPageView &view = *bar->OpenPage(IDataSpace, 0);
    QMenu menu;
    view.AddContextMenuItems(menu, {10, 10});
    QStringList texts;
    // Each separator becomes "-" and a ticked entry gets a trailing "*", so one list comparison
    // checks order, texts and ticks together.
    for (const QAction *a : menu.actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isChecked() ? "*" : ""));
    EXPECT_EQ(texts,
              (QStringList{"Change Value", "Refresh Watch", "Upload Watches", "Download Watches", "-", "Hex*",
                           "Show Addresses*", "Show Previous Value*", "-"}));
    EXPECT_TRUE(view.option(cmd::HexOption));
    // Index 5 is Hex: four commands and a separator come before it.
    menu.actions()[5]->trigger();
    EXPECT_FALSE(view.option(cmd::HexOption));
    // The default passed is 1, so a result of 0 can only come from a value that was stored when
    // the option changed.
    EXPECT_EQ(GetProfileInt(QStringLiteral("Watches\\MEMORY"), QStringLiteral("Hex"), 1), 0);
}

TEST_F(DebuggerWindowsTest, EnteringDebugModeAppliesTheBreakpointsTheMapLists)
{
    app->defaultBreakpoints().push_back(std::make_unique<CBreakpoint>(scratch / "counter.asm", 5));
    app->defaultBreakpoints().push_back(std::make_unique<CBreakpoint>(scratch / "counter.asm", 6));
    ASSERT_TRUE(frame().SetIdeMode(1));
    const BreakpointList &list = app->defaultBreakpoints();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->codeAddress(), std::nullopt) << "a comment line";
    EXPECT_EQ(list[1]->codeAddress(), 0x0003u);
    EXPECT_EQ(VIREO8031_ToggleBP(0x0003), 0) << "it was set";

    // In DEBUG mode a page opened is read and shown at once.
    bar->parentWidget()->show();
    ZMemPageView &view = *bar->OpenPage(CodeSpace, 0);
    pump();
    ASSERT_EQ(view.topLevelItemCount(), 16);
    // 7F 00 is mov r7,#0 and 0F is inc r7, the first three bytes of the loaded program.
    EXPECT_EQ(cell(view, 0, 1), "7F");
    EXPECT_EQ(cell(view, 0, 2), "00");
    EXPECT_EQ(cell(view, 0, 3), "0F");
}

TEST_F(DebuggerWindowsTest, TheBreakpointsDialogListsSortsAndDeletes)
{
    const std::string a = scratch / "alpha.asm", b = scratch / "Beta.asm", c = scratch / "gamma.asm";
    suite_test::ScratchDir::writeFile(a, "first\r\n\t  nop  \r\n");
    suite_test::ScratchDir::writeFile(b, "x\ny\nz\n");
    suite_test::ScratchDir::writeFile(c, "only one line\n");
    BreakpointList &list = app->defaultBreakpoints();
    list.push_back(std::make_unique<CBreakpoint>(c, 9));
    list.push_back(std::make_unique<CBreakpoint>(a, 2));
    list.push_back(std::make_unique<CBreakpoint>(b, 3));
    // Only column 2 has a stored width; column 3 has none and shows the default of 200.
    WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Breakpoints ColumnWidth2"), 240);

    CBreakpointsDlg dialog(
        parts->breakpoints(), [this](const std::string &p, int l) { return parts->SourceLineText(p, l); },
        [this](const std::string &p, int l) { return parts->OpenSourceAtLine(p, l); });
    EXPECT_EQ(dialog.objectName(), "208");
    EXPECT_EQ(dialog.windowTitle(), "Breakpoints");
    QTreeWidget &rows = *dialog.findChild<QTreeWidget *>(QStringLiteral("1063"));
    ASSERT_EQ(rows.topLevelItemCount(), 3);
    const auto row = [&](int i) {
        QStringList texts;
        for (int column = 0; column < 4; ++column)
            texts << rows.topLevelItem(i)->text(column);
        return texts;
    };
    const QString folder = QString::fromStdString(scratch.path());
    // Names sort without regard to case: by character code "Beta" would come before "alpha". The
    // code text loses its tabs, blanks and carriage return.
    EXPECT_EQ(row(0), (QStringList{"alpha", "2", "nop", folder}));
    EXPECT_EQ(row(1), (QStringList{"Beta", "3", "z", folder}));
    EXPECT_EQ(row(2), (QStringList{"gamma", "9", "", folder}));
    EXPECT_EQ(rows.currentItem(), rows.topLevelItem(0));
    EXPECT_EQ(rows.columnWidth(2), 240);
    EXPECT_EQ(rows.columnWidth(3), 200);

    dialog.sortBy(CBreakpointsDlg::LineColumn);
    EXPECT_EQ(row(2)[0], "gamma");
    dialog.sortBy(CBreakpointsDlg::CodeColumn);
    EXPECT_EQ(row(0)[0], "alpha") << "the code column keeps the order";

    // Deleting the last of three selects the new last; the only one, none.
    rows.setCurrentItem(rows.topLevelItem(2));
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("1058")), Qt::LeftButton);
    ASSERT_EQ(rows.topLevelItemCount(), 2);
    EXPECT_EQ(rows.currentItem(), rows.topLevelItem(1));
    EXPECT_EQ(list.size(), 2u);
    EXPECT_FALSE(parts->breakpoints().HasBreakpointInFile(c));
    rows.setCurrentItem(rows.topLevelItem(0));
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("1058")), Qt::LeftButton);
    // No row is selected by hand before this second click, so it works only if the deletion before
    // it selected the remaining row.
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("1058")), Qt::LeftButton);
    EXPECT_EQ(rows.topLevelItemCount(), 0);
    EXPECT_EQ(rows.currentItem(), nullptr);
    EXPECT_TRUE(list.empty());

    // The changed width is looked for in the settings after the dialog is accepted.
    rows.setColumnWidth(0, 90);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("1")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(GetProfileInt(QStringLiteral("Settings"), QStringLiteral("Breakpoints ColumnWidth0"), 0), 90);
}

TEST_F(DebuggerWindowsTest, EditCodeOpensTheSourceAtTheLine)
{
    const std::string source = scratch / "main.asm";
    suite_test::ScratchDir::writeFile(source, "one\ntwo\n  three  \nfour\n");
    app->defaultBreakpoints().push_back(std::make_unique<CBreakpoint>(source, 3));
    CBreakpointsDlg dialog(
        parts->breakpoints(), [this](const std::string &p, int l) { return parts->SourceLineText(p, l); },
        [this](const std::string &p, int l) { return parts->OpenSourceAtLine(p, l); });
    QTreeWidget &rows = *dialog.findChild<QTreeWidget *>(QStringLiteral("1063"));
    EXPECT_EQ(rows.topLevelItem(0)->text(CBreakpointsDlg::CodeColumn), "three");
    // This button both accepts the dialog and opens the source, so the document is looked up only
    // afterwards.
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("1059")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    platform::Document *document = app->documents().findOpenDocument(QString::fromStdString(source));
    ASSERT_NE(document, nullptr);
    auto *editor = qobject_cast<QsciScintilla *>(document->firstView());
    ASSERT_NE(editor, nullptr);
    int line = -1, index = -1;
    editor->getCursorPosition(&line, &index);
    EXPECT_EQ(line, 2);
    // The open document now gives the code.
    EXPECT_EQ(parts->SourceLineText(source, 4), "four");
}

TEST_F(DebuggerWindowsTest, BreakpointMarksAreShownAndClearedInOpenSources)
{
    // Comes before opening the document: the build run on entering DEBUG mode is what writes
    // counter.asm.
    ASSERT_TRUE(frame().SetIdeMode(1));
    const std::string source = scratch / "counter.asm";
    auto *document = qobject_cast<ZSourceDoc *>(app->documents().openDocumentFile(QString::fromStdString(source)));
    ASSERT_NE(document, nullptr);
    const auto marked = [&](int line) { return (document->LineFlags(line) & BreakpointFlag) != 0; };
    Breakpoints &breakpoints = parts->breakpoints();

    ASSERT_TRUE(breakpoints.ToggleBreakpointAtLine(source, 6));
    ASSERT_TRUE(breakpoints.ToggleBreakpointAtLine(source, 3));
    EXPECT_TRUE(marked(6));
    EXPECT_TRUE(marked(3));
    EXPECT_FALSE(marked(4));
    // Toggling returns true when it removes a breakpoint as well as when it sets one, so the mark
    // has to be checked separately.
    ASSERT_TRUE(breakpoints.ToggleBreakpointAtLine(source, 3));
    EXPECT_FALSE(marked(3));

    breakpoints.UnmarkAllBreakpointLines();
    EXPECT_FALSE(marked(6));
    breakpoints.MarkAllBreakpointLines();
    EXPECT_TRUE(marked(6));

    // Leaving DEBUG mode takes the marks away; the breakpoint stays.
    ASSERT_TRUE(frame().SetIdeMode(0));
    EXPECT_FALSE(marked(6));
    EXPECT_EQ(app->defaultBreakpoints().size(), 1u);
}

// Lines typed above a breakpoint take its mark along, and the breakpoint
// with it: it is removed where it now stands, in the list and in the
// editor, and applied there after the next build.
TEST_F(DebuggerWindowsTest, BreakpointsMoveWithTheirLines)
{
    ASSERT_TRUE(frame().SetIdeMode(1));
    const std::string source = scratch / "counter.asm";
    auto *document = qobject_cast<ZSourceDoc *>(app->documents().openDocumentFile(QString::fromStdString(source)));
    ASSERT_NE(document, nullptr);
    Breakpoints &breakpoints = parts->breakpoints();
    ASSERT_TRUE(breakpoints.ToggleBreakpointAtLine(source, 6));

    auto *editor = qobject_cast<QsciScintilla *>(document->firstView());
    ASSERT_NE(editor, nullptr);
    editor->setCursorPosition(0, 0);
    editor->insert(QStringLiteral("; two lines\n; more\n"));
    EXPECT_EQ(document->LineFlags(8), BreakpointFlag);
    ASSERT_EQ(app->defaultBreakpoints().size(), 1u);
    // The list entry itself has moved with the text, before any toggle or build.
    EXPECT_EQ(app->defaultBreakpoints().front()->line(), 8);

    ASSERT_TRUE(breakpoints.ToggleBreakpointAtLine(source, 8));
    EXPECT_TRUE(app->defaultBreakpoints().empty());
    for (int line = 1; line <= document->lineCount(); ++line)
        EXPECT_EQ(document->LineFlags(line) & BreakpointFlag, 0) << line;
}
