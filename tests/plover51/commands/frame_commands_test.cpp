// The frame's commands in the started IDE: later parts' slots, the shell's
// own commands and the window commands.

#include "commands_fixture.h"

#include "plover51/commands/customize_dialog.h"
#include "plover51/editor/source_frame.h"
#include "plover51/project/project.h"
#include "plover51/shell/accessors.h"
#include "plover51/shell/default_options.h"
#include "plover51/shell/profile.h"

#include "interfaces/optboxutil/property_string.h"
#include "platform/messages.h"
#include "platform/qt/gui_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

using namespace plover51;
using namespace plover51::test;

using FrameCommandsTest = CommandsTest;

namespace {

// What a file or folder dialog showed when it came up.
struct Shown {
    std::string title;
    std::string folder;
    QStringList filters;
    std::string suffix;
};

// Answers the next file or folder dialog: picks chosen (nothing: cancels).
QPointer<QTimer> answerFileDialog(Shown &shown, const std::string &chosen)
{
    // shown is captured by reference and must outlive the dialog, while chosen is copied. Call
    // this before the command that opens the dialog, because that command does not return until
    // the dialog has been answered.
    return guitest::onNextModal([&shown, chosen](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        // Recorded before the answer is given, so a cancelled dialog leaves its details too.
        shown = {dialog->windowTitle().toStdString(), dialog->directory().absolutePath().toStdString(),
                 dialog->nameFilters(), dialog->defaultSuffix().toStdString()};
        if (chosen.empty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(QString::fromStdString(chosen));
        // QFileDialog's own accept() is protected, but QDialog's is public. The call is virtual,
        // so the file dialog's version still runs.
        static_cast<QDialog *>(dialog)->accept();
    });
}

}  // namespace

TEST_F(FrameCommandsTest, ALaterPartsCommandWaitsForItsSlotThenFollowsItsRule)
{
    ZSourceDoc *source = open(file("main.asm", "\tnop\n"));
    ASSERT_NE(source, nullptr);
    // No slot is filled yet, so even with a source open both commands stay disabled.
    EXPECT_FALSE(enabled(cmd::Build));
    EXPECT_FALSE(enabled(cmd::TtyOptions));

    int builds = 0;
    // The slots are filled after the start. enabled() updates the commands before it looks, so
    // they count from the next check on.
    app->hooks().commands.build = [&builds] { ++builds; };
    app->hooks().commands.ttyOptions = [] {};
    // A source in the active window is enough to build; a board target for
    // the TTY options.
    EXPECT_TRUE(enabled(cmd::Build));
    EXPECT_TRUE(frame().commands().execute(cmd::Build));
    EXPECT_EQ(builds, 1);
    // The slot alone is not enough here: the target setting still has to become non-zero, as it
    // does on the next line.
    EXPECT_FALSE(enabled(cmd::TtyOptions));
    app->settings().target = 1;
    EXPECT_TRUE(enabled(cmd::TtyOptions));

    ASSERT_TRUE(app->documents().closeDocument(source));
    EXPECT_FALSE(enabled(cmd::Build));
    // A disabled command is refused by execute() itself, not just greyed out. The slot is not
    // called, so the count stays at 1.
    EXPECT_FALSE(frame().commands().execute(cmd::Build));
    EXPECT_EQ(builds, 1);
}

TEST_F(FrameCommandsTest, TheShellsOwnCommandsAreEnabledByTheirRules)
{
    // These need neither an open source nor a project, so they are enabled right after the start.
    for (int id : {cmd::NewProject, cmd::OpenProject, cmd::SaveAll, cmd::EditorOptions, cmd::WorkDirectory,
                   cmd::SkipExternalCode, cmd::CustomizeToolbars, cmd::HelpTopics, cmd::Mcs51Overview,
                   cmd::SingleFileAssemblyOptions, cmd::SingleFileCompileOptions, cmd::FilePrintSetup})
        EXPECT_TRUE(enabled(id)) << id;
    // Nothing open: no project, no window, nothing to print.
    for (int id : {cmd::CloseAllProjects, cmd::CloseAllWindows, cmd::ModuleProperties, cmd::FilePrint,
                   cmd::FilePrintPreview, cmd::WindowNew, cmd::ProjectCompileOptions})
        EXPECT_FALSE(enabled(id)) << id;
    // The preprocessor comes with the build driver.
    EXPECT_FALSE(enabled(cmd::RunPreprocessor));
}

TEST_F(FrameCommandsTest, SkipOverExternalCodeTogglesAndIsStored)
{
    EXPECT_FALSE(action(cmd::SkipExternalCode)->isChecked());
    ASSERT_TRUE(frame().commands().execute(cmd::SkipExternalCode));
    EXPECT_TRUE(frame().session().skipExternalCode);
    EXPECT_TRUE(action(cmd::SkipExternalCode)->isChecked());
    // The default of -1 differs from both stored values, so a missing entry cannot pass for "off"
    // in the second check.
    EXPECT_EQ(GetProfileInt(QStringLiteral("Debug"), QStringLiteral("SkipExtCode"), -1), 1);
    ASSERT_TRUE(frame().commands().execute(cmd::SkipExternalCode));
    EXPECT_FALSE(frame().session().skipExternalCode);
    EXPECT_EQ(GetProfileInt(QStringLiteral("Debug"), QStringLiteral("SkipExtCode"), -1), 0);
}

TEST_F(FrameCommandsTest, SaveAllSavesEveryModifiedSource)
{
    const QString one = file("one.asm", "\tnop\n");
    const QString two = file("two.c", "int x;\n");
    ZSourceDoc *first = open(one);
    ZSourceDoc *second = open(two);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    // The change goes into the buffer, not the file, which leaves the document modified with its
    // old text on disk.
    first->buffer().append(QStringLiteral("\tret\n"));
    second->buffer().append(QStringLiteral("int y;\n"));
    ASSERT_TRUE(frame().commands().execute(cmd::SaveAll));
    // A file that cannot be read compares as empty text and fails the check.
    EXPECT_EQ(suite_test::fileBytes(one.toStdString()).value_or(""), "\tnop\n\tret\n");
    EXPECT_EQ(suite_test::fileBytes(two.toStdString()).value_or(""), "int x;\nint y;\n");
    EXPECT_FALSE(first->isModified());
    EXPECT_FALSE(second->isModified());
}

// A failed save's message runs an event loop in which another source may
// close: Save All passes over it.
TEST_F(FrameCommandsTest, SaveAllPassesOverASourceClosedWhileAFailedSaveIsTold)
{
    InterruptedPrompter closing;
    const QString one = file("one.asm", "\tnop\n");
    const QString two = file("two.asm", "\tnop\n");
    ZSourceDoc *first = open(one);
    ZSourceDoc *second = open(two);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    first->buffer().append(QStringLiteral("\tret\n"));
    second->buffer().append(QStringLiteral("\tret\n"));
    // The first cannot be saved: a folder has its name.
    std::filesystem::remove(one.toStdString());
    // The folder takes the file's name, and "inner" keeps it from being empty, so it cannot simply
    // be replaced by a file either.
    std::filesystem::create_directories(one.toStdString() + "/inner");
    // Runs while the next message is up, which is the failed save of the first source. Closing the
    // modified second source then raises a question inside that message.
    closing.duringNextBox = [&] { app->documents().closeDocument(second); };
    closing.answer(platform::Answer::No);  // the second's own question: not saved
    // Takes the place of the fixture's prompter until the end of the test.
    const platform::ScopedPrompter scoped(closing);
    // The command counts as executed although one save failed. It must not touch the second
    // document any more, which has been closed in the meantime.
    ASSERT_TRUE(frame().commands().execute(cmd::SaveAll));
    // The text as first written: neither the answer No nor the rest of Save All has stored the
    // added line.
    EXPECT_EQ(suite_test::fileBytes(two.toStdString()).value_or(""), "\tnop\n");
    // The second's question comes while the first's failure is told.
    ASSERT_EQ(closing.messageTexts().size(), 2u);
    // The question is recorded ahead of the failure message, although that message came up first
    // and was still open around it.
    EXPECT_EQ(closing.messageTexts()[0], "Save changes to " + two.toStdString() + "?");
    // rfind() from position 0 tests for a prefix, so the rest of the message is left open.
    EXPECT_EQ(closing.messageTexts()[1].rfind("Unable to save \"" + one.toStdString() + "\"", 0), 0u);
}

TEST_F(FrameCommandsTest, NewWindowAddsAViewAndCloseAllClosesEverySourceWindow)
{
    ZSourceDoc *first = open(file("one.asm"));
    ZSourceDoc *second = open(file("two.asm"));
    ASSERT_TRUE(first != nullptr && second != nullptr);
    QMdiArea &area = *frame().mdiArea();
    ASSERT_EQ(area.subWindowList().size(), 2);
    ASSERT_TRUE(enabled(cmd::WindowNew));
    // Acts on the active window, that of the source opened last, so it is second that gains a
    // view.
    ASSERT_TRUE(frame().commands().execute(cmd::WindowNew));
    EXPECT_EQ(second->views().size(), 2);
    // Two sources and one extra view make three windows, while there are still two documents.
    EXPECT_EQ(area.subWindowList().size(), 3);

    ASSERT_TRUE(enabled(cmd::CloseAllWindows));
    ASSERT_TRUE(frame().commands().execute(cmd::CloseAllWindows));
    // A document goes once its last view is deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area.subWindowList().isEmpty());
    EXPECT_TRUE(app->documents().documents().isEmpty());
    EXPECT_FALSE(enabled(cmd::CloseAllWindows));
}

TEST_F(FrameCommandsTest, WindowsCascadeAndTileOutsideWorkbookMode)
{
    open(file("one.asm"));
    open(file("two.asm"));
    QMdiArea &area = *frame().mdiArea();
    EXPECT_FALSE(enabled(cmd::WindowTileVertically));  // tabs in workbook mode
    // Workbook mode is on after the start, so running the command once turns it off.
    ASSERT_TRUE(frame().commands().execute(cmd::WorkbookMode));
    frame().show();
    ASSERT_TRUE(enabled(cmd::WindowTileVertically));
    ASSERT_TRUE(frame().commands().execute(cmd::WindowTileVertically));
    const QList<QMdiSubWindow *> children = area.subWindowList();
    ASSERT_EQ(children.size(), 2);
    // Side by side: the same top and a different left edge. Tiling the other way, below, must swap
    // the two.
    EXPECT_EQ(children[0]->geometry().top(), children[1]->geometry().top());
    EXPECT_NE(children[0]->geometry().left(), children[1]->geometry().left());
    ASSERT_TRUE(frame().commands().execute(cmd::WindowTileHorizontally));
    EXPECT_EQ(children[0]->geometry().left(), children[1]->geometry().left());
    EXPECT_NE(children[0]->geometry().top(), children[1]->geometry().top());
}

TEST_F(FrameCommandsTest, WorkbookIconsShowOrHideTheTabsIconsAndAreKept)
{
    open(file("one.asm"));
    QMdiArea &area = *frame().mdiArea();
    // Looks the tab bar up on each call instead of keeping a pointer, because switching workbook
    // mode off and on can replace it.
    const auto tabs = [&area] { return area.findChild<QTabBar *>(); };
    ASSERT_NE(tabs(), nullptr);
    ASSERT_TRUE(enabled(cmd::WorkbookIcons));
    EXPECT_TRUE(action(cmd::WorkbookIcons)->isChecked());
    // Measured while the icons are shown. The width without them must be smaller, so the tabs
    // really give up the room.
    const int withIcon = tabs()->sizeHint().width();

    ASSERT_TRUE(frame().commands().execute(cmd::WorkbookIcons));
    EXPECT_FALSE(action(cmd::WorkbookIcons)->isChecked());
    EXPECT_TRUE(tabs()->iconSize().isEmpty());
    EXPECT_LT(tabs()->sizeHint().width(), withIcon);
    // The tabs of workbook mode come back without them.
    ASSERT_TRUE(frame().commands().execute(cmd::WorkbookMode));
    // The two toggles leave the mode and bring it back. The tab bar must then take the icon
    // setting over rather than start with icons.
    ASSERT_TRUE(frame().commands().execute(cmd::WorkbookMode));
    ASSERT_NE(tabs(), nullptr);
    EXPECT_TRUE(tabs()->iconSize().isEmpty());

    // Kept across a restart.
    releaseParts = [this] {
        commands.reset();
        projects.reset();
    };
    stop();
    ASSERT_TRUE(start());
    open(file("two.asm"));
    // Brings the check marks of the new frame's actions up to date before one is read.
    frame().commands().update();
    EXPECT_FALSE(action(cmd::WorkbookIcons)->isChecked());
    ASSERT_NE(frame().mdiArea()->findChild<QTabBar *>(), nullptr);
    EXPECT_TRUE(frame().mdiArea()->findChild<QTabBar *>()->iconSize().isEmpty());
    // Switching the icons back on must give the tabs an icon size again, so the stored "off" has
    // not become permanent.
    ASSERT_TRUE(frame().commands().execute(cmd::WorkbookIcons));
    EXPECT_FALSE(frame().mdiArea()->findChild<QTabBar *>()->iconSize().isEmpty());
}

TEST_F(FrameCommandsTest, CustomizeShowsTheButtonGroupsAndSwitchesToolbars)
{
    // The dialog is never run modally. It works on the frame directly, so its effects can be
    // checked while it exists.
    ZCustomizeDlg dialog(frame());
    QListWidget &groups = *dialog.groupList();
    ASSERT_EQ(groups.count(), 6);
    const char *names[] = {"Project", "File", "Edit", "Debug", "View", "Menu"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(groups.item(i)->text(), QString::fromLatin1(names[i]));
    groups.setCurrentRow(0);
    EXPECT_EQ(dialog.commandList()->item(0)->text(), QStringLiteral("New Project"));
    groups.setCurrentRow(5);
    EXPECT_GT(dialog.commandList()->count(), 60);

    QListWidget &bars = *dialog.toolBarList();
    ASSERT_EQ(bars.count(), 5);
    // Toolbars have their decimal id as object name; 59399 is the one listed as "Debug".
    QToolBar *debugBar = frame().findChild<QToolBar *>(QStringLiteral("59399"));
    ASSERT_NE(debugBar, nullptr);
    // Found by its text, so the test does not depend on the order of the list.
    for (int i = 0; i < bars.count(); ++i)
        if (bars.item(i)->text() == QStringLiteral("Debug"))
            bars.item(i)->setCheckState(Qt::Unchecked);
    // Takes effect at once, with no accept(). isHidden() asks whether the bar itself was hidden,
    // where isVisible() would also be false merely because the frame is not on screen.
    EXPECT_TRUE(debugBar->isHidden());
}

TEST_F(FrameCommandsTest, CustomizeAddsAndRemovesToolbarButtonsKeptUntilDefaultSettings)
{
    constexpr int FileBar = 59392;
    constexpr int EditBar = 59396;
    // The buttons before any change, kept for comparison after Default Settings at the end.
    const QList<int> defaults = frame().ToolBarButtons(FileBar);
    ASSERT_TRUE(defaults.contains(cmd::FilePrint));
    {
        ZCustomizeDlg dialog(frame());
        dialog.showCommandsPage();
        // Rows carry their command id as user data. If no row has the id, the selection stays
        // where it was and the assertion reports it.
        const auto choose = [](QListWidget &list, int id) {
            for (int row = 0; row < list.count(); ++row)
                if (list.item(row)->data(Qt::UserRole).toInt() == id)
                    list.setCurrentRow(row);
            ASSERT_EQ(list.currentItem()->data(Qt::UserRole).toInt(), id);
        };
        dialog.toolBarChoice()->setCurrentIndex(dialog.toolBarChoice()->findText(QStringLiteral("File")));
        ASSERT_EQ(dialog.buttonList()->count(), defaults.size());

        // A menu command after the last button.
        dialog.groupList()->setCurrentRow(5);
        choose(*dialog.commandList(), cmd::EditorOptions);
        // A new button goes in after the selected one, so selecting the last row appends it.
        dialog.buttonList()->setCurrentRow(dialog.buttonList()->count() - 1);
        ASSERT_TRUE(dialog.addButton()->isEnabled());
        dialog.addButton()->click();
        EXPECT_FALSE(dialog.addButton()->isEnabled());  // once per toolbar
        EXPECT_EQ(dialog.buttonList()->currentItem()->text(), QStringLiteral("Editor Options..."));
        // Print off the toolbar.
        choose(*dialog.buttonList(), cmd::FilePrint);
        dialog.removeButton()->click();
        // The Find box moves from the Edit toolbar to the File toolbar.
        dialog.groupList()->setCurrentRow(2);
        choose(*dialog.commandList(), cmd::EditFind);
        dialog.addButton()->click();
        // The box has left the Edit toolbar though nobody removed it there: adding it elsewhere
        // moves it, where an ordinary button would not need to go.
        EXPECT_FALSE(frame().ToolBarButtons(EditBar).contains(cmd::EditFind));
    }
    // Reads the widgets really on the toolbar, not the list of ids. A button gives its text up to
    // the first tab, a combo box its object name in brackets, so the Find box appears as
    // "[32896]". Entries that are neither, such as separators, are left out.
    const auto shown = [this](int barId) {
        std::vector<std::string> texts;
        auto *bar = frame().findChild<QToolBar *>(QString::number(barId));
        for (QAction *action : bar->actions())
            if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action)))
                texts.push_back(button->text().section(QLatin1Char('\t'), 0, 0).toStdString());
            else if (auto *combo = qobject_cast<QComboBox *>(bar->widgetForAction(action)))
                texts.push_back("[" + combo->objectName().toStdString() + "]");
        return texts;
    };
    const auto has = [](const std::vector<std::string> &texts, const std::string &text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    // The first pass checks the live toolbars and then restarts the IDE; the second makes the same
    // checks on the toolbars built from the stored settings and leaves the loop.
    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "at once");
        const std::vector<std::string> file = shown(FileBar);
        EXPECT_TRUE(has(file, "Editor Options")) << ::testing::PrintToString(file);
        EXPECT_FALSE(has(file, "Print"));
        EXPECT_TRUE(has(file, "[32896]"));
        EXPECT_FALSE(has(shown(EditBar), "[32896]"));
        if (restarted)
            break;
        releaseParts = [this] {
            commands.reset();
            projects.reset();
        };
        stop();
        ASSERT_TRUE(start());
    }

    // Default Settings clears them: the next start has the toolbars as made.
    prompter.answer(platform::Answer::Yes);
    ASSERT_TRUE(frame().commands().execute(cmd::DefaultSettings));
    stop();
    ASSERT_TRUE(start());
    // Compares the whole list, so the order of the buttons must be restored too, not just Print.
    EXPECT_EQ(frame().ToolBarButtons(FileBar), defaults);
    EXPECT_TRUE(has(shown(FileBar), "Print"));
    EXPECT_TRUE(has(shown(EditBar), "[32896]"));
}

TEST_F(FrameCommandsTest, TheWindowMenuListsTheOpenWindows)
{
    open(file("one.asm"));
    open(file("two.asm"));
    QMenu *menu = frame().menuBar()->findChild<QMenu *>(QStringLiteral("Window"));
    ASSERT_NE(menu, nullptr);
    // Two rounds, because the list is made when the menu is about to show. Entries added again
    // without the old ones being removed would give four in the second round.
    for (int shown = 0; shown < 2; ++shown) {
        emit menu->aboutToShow();
        QStringList listed;
        // The window entries are picked out by being checkable and starting with "&", as in "&1
        // one.asm". The star added here stands for the check mark, which belongs to the window
        // opened last.
        for (QAction *entry : menu->actions())
            if (entry->text().startsWith(QLatin1Char('&')) && entry->isCheckable())
                listed.append(entry->text() + (entry->isChecked() ? QStringLiteral(" *") : QString()));
        EXPECT_EQ(listed, (QStringList{QStringLiteral("&1 one.asm"), QStringLiteral("&2 two.asm *")}));
    }
}

TEST_F(FrameCommandsTest, EachKeyRunsTheCommandOfTheFramesAcceleratorsAndNoOther)
{
    // Some commands have two keys, such as Ctrl+X and Shift+Del for Cut, so the pairs are listed
    // by key and not by command.
    const std::pair<const char *, int> accelerators[] = {
        {"Ctrl+N", cmd::FileNew},
        {"Ctrl+O", cmd::FileOpen},
        {"Ctrl+S", cmd::FileSave},
        {"Ctrl+P", cmd::FilePrint},
        {"Ctrl+Shift+S", cmd::SaveAllModules},
        {"Ctrl+Z", cmd::EditUndo},
        {"Alt+Backspace", cmd::EditUndo},
        {"Ctrl+X", cmd::EditCut},
        {"Shift+Del", cmd::EditCut},
        {"Ctrl+C", cmd::EditCopy},
        {"Ctrl+Ins", cmd::EditCopy},
        {"Ctrl+V", cmd::EditPaste},
        {"Shift+Ins", cmd::EditPaste},
        {"Ctrl+F", cmd::EditFind},
        {"F3", cmd::EditFindNext},
        {"Ctrl+G", cmd::JumpToLine},
        {"F1", cmd::KeywordHelp},
        {"Ctrl+F10", cmd::SetProjectActive},
        {"F2", cmd::ToggleIdeMode},
        {"Ctrl+F2", cmd::StopDebugging},
        {"Ctrl+Shift+F2", cmd::BreakExecution},
        {"F5", cmd::ToggleBreakpoint},
        {"Ctrl+F5", cmd::ClearBreakpoints},
        {"F6", cmd::NextPane},
        {"Shift+F6", cmd::PreviousPane},
        {"F8", cmd::StepInto},
        {"Ctrl+F8", cmd::RunToBreakpoint},
        {"Alt+F8", cmd::StepOver},
        {"Shift+F8", cmd::StepOut},
        {"F9", cmd::Build},
        {"Ctrl+F9", cmd::BuildAndDownload},
        {"Ctrl+Shift+F9", cmd::RebuildAll},
    };
    platform::CommandTable &table = frame().commands();
    // Asks the table which command owns the key instead of pressing it, so commands that are
    // disabled at the moment can be checked as well.
    for (const auto &[key, id] : accelerators)
        EXPECT_EQ(table.commandOfKey(QKeySequence(QString::fromLatin1(key))), id) << key;
    // No key is bound twice, so none is ever ambiguous.
    std::map<QString, int> owners;
    // Goes through the whole table, not just the keys listed above, so a clash with a key missing
    // from that list is found too.
    for (int id : table.ids())
        for (const QKeySequence &key : table.action(id)->shortcuts()) {
            // emplace() keeps the first owner and reports false for a second one, which lets the
            // message name both commands.
            const auto [it, added] = owners.emplace(key.toString(), id);
            EXPECT_TRUE(added) << key.toString().toStdString() << " on " << it->second << " and " << id;
        }
}

TEST_F(FrameCommandsTest, OpenProjectStartsInTheEnvironmentWorkDirectoryAndActivatesTheChoice)
{
    scratch.enter();
    const std::string work = scratch / "Work";
    const std::string elsewhere = scratch / "Elsewhere";
    std::filesystem::create_directories(work + "/blinky");
    std::filesystem::create_directories(elsewhere);
    const std::string path = work + "/blinky/blinky.zpr";
    {
        // Writes a real project file to open later. The block ends the project's life, so what is
        // open afterwards comes from the command alone.
        CExecutableProject made(*projects);
        made.SetPathName(path, false);
        ASSERT_TRUE(made.DoSave(path));
    }
    AppSettings &settings = app->settings();
    // The list behind this reference goes on filling as messages are delivered. Messages are
    // posted, so pump() has to run before it is read.
    std::vector<std::string> &changed = watch(WM_TOOLCHAIN_CHANGED);
    // Handling Qt's events may post further messages, so the two take turns until no message is
    // left.
    const auto pump = [] {
        while (platform::pumpMessages())
            QCoreApplication::processEvents();
    };
    // Delivers and then drops what the start has posted, so that later entries come from the
    // command.
    pump();
    changed.clear();

    // Never set: it becomes the Work Directory, which the dialog starts in.
    settings.workDirectory = work;
    // Empty means never set. The command is expected to fill it from workDirectory, which the
    // check after the dialog confirms.
    settings.environmentWorkDirectory.clear();
    Shown shown;
    answerFileDialog(shown, path);
    ASSERT_TRUE(frame().commands().execute(cmd::OpenProject));
    pump();
    EXPECT_EQ(shown.title, "Open Project");
    EXPECT_EQ(shown.folder, work);
    EXPECT_EQ(shown.filters, QStringList{QStringLiteral("Project Files (*.zpr)")});
    EXPECT_EQ(shown.suffix, "zpr");
    EXPECT_EQ(settings.environmentWorkDirectory, work);
    // The command also moves the process's current folder to the work directory.
    EXPECT_EQ(std::filesystem::current_path(), work);
    ASSERT_EQ(projects->OpenProjects().size(), 1U);
    EXPECT_EQ(projects->OpenProjects()[0]->path(), path);
    // Opening a project makes it the active one with no further step.
    EXPECT_EQ(projects->ActiveProject(), projects->OpenProjects()[0]);
    EXPECT_FALSE(changed.empty());

    // Set: the dialog starts there, whatever the Work Directory; a cancel
    // opens nothing and still tells the frame.
    settings.environmentWorkDirectory = elsewhere;
    const std::size_t told = changed.size();
    answerFileDialog(shown, "");
    ASSERT_TRUE(frame().commands().execute(cmd::OpenProject));
    pump();
    EXPECT_EQ(shown.folder, elsewhere);
    EXPECT_EQ(settings.environmentWorkDirectory, elsewhere);
    // The current folder changes even though the dialog was cancelled, because it follows the
    // setting and not the choice.
    EXPECT_EQ(std::filesystem::current_path(), elsewhere);
    EXPECT_EQ(projects->OpenProjects().size(), 1U);
    // Exactly one message more than before: the cancel is told once.
    EXPECT_EQ(changed.size(), told + 1);
}

TEST_F(FrameCommandsTest, WorkDirectoryStoresTheChosenFolderAcrossARestart)
{
    const std::string first = scratch / "first";
    const std::string second = scratch / "second";
    std::filesystem::create_directories(first);
    std::filesystem::create_directories(second);
    // Set in advance, so the dialog has a known folder to start in and the cancel has a value to
    // leave alone.
    app->settings().environmentWorkDirectory = first;

    // Cancelled: the setting stays.
    Shown shown;
    answerFileDialog(shown, "");
    ASSERT_TRUE(frame().commands().execute(cmd::WorkDirectory));
    EXPECT_EQ(shown.title, "Select the default work directory");
    EXPECT_EQ(shown.folder, first);
    EXPECT_EQ(app->settings().environmentWorkDirectory, first);

    // The same dialog again, now with a folder picked. Only this run may change the setting.
    answerFileDialog(shown, second);
    ASSERT_TRUE(frame().commands().execute(cmd::WorkDirectory));
    EXPECT_EQ(app->settings().environmentWorkDirectory, second);

    // Released by hand before stop(), commands ahead of projects, because the commands refer to
    // the projects and both refer to the app.
    commands.reset();
    projects.reset();
    stop();
    ASSERT_TRUE(start());
    // Read from the app started afresh, so the folder must have been stored and not just held in
    // memory.
    EXPECT_EQ(app->settings().environmentWorkDirectory, second);
}

TEST_F(FrameCommandsTest, TheSingleFileOptionsStoreTheDialogsResultAsTheDefaultOptions)
{
    const struct {
        int command;
        int kind;
        const char *title;
        // The properties that must hold the include directory. The C options have one for the
        // assembler as well as their own.
        std::vector<const char *> includeKeys;
        // A change of the assembly options sends one WM_TOOLCHAIN_CHANGED; a change of the C
        // options sends none.
        bool tellsTheFrame;
    } rows[] = {
        {cmd::SingleFileAssemblyOptions,
         AsmOptionKind,
         "Single-File (Projectless) Assembly Build Options",
         {"AsmIncludeDirectory"},
         true},
        {cmd::SingleFileCompileOptions,
         COptionKind,
         "Single-File (Projectless) C Build Options",
         {"AsmIncludeDirectory", "CIncludeDirectory"},
         false},
    };
    std::vector<std::string> &changed = watch(WM_TOOLCHAIN_CHANGED);
    const auto pump = [] {
        while (platform::pumpMessages())
            QCoreApplication::processEvents();
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.title);
        DefaultOptionStrings &defaults = app->defaultOptions();
        // A reference into the app's options, so each check below sees what the command has just
        // written. The row's kind picks the string.
        std::string &stored = row.kind == AsmOptionKind ? defaults.asmOptions : defaults.cOptions;
        // Delivers what the previous row may still have posted before the list is cleared, so it
        // is not counted for this row.
        pump();
        changed.clear();

        // Cancelled: nothing stored, nothing told.
        stored.clear();
        std::string title;
        guitest::onNextModal([&title](QWidget *dialog) {
            title = dialog->windowTitle().toStdString();
            static_cast<QDialog *>(dialog)->reject();
        });
        // True even for a cancelled dialog: it says that the command ran, not that anything was
        // stored.
        ASSERT_TRUE(frame().commands().execute(row.command));
        pump();
        EXPECT_EQ(title, row.title);
        EXPECT_TRUE(stored.empty());
        EXPECT_TRUE(changed.empty());

        // With nothing stored the dialog starts from the library's defaults
        // with the Include Directory; OK stores what it shows, the change
        // to the debug information included.
        int debugBefore = -1;
        guitest::onNextModal([&debugBefore](QWidget *dialog) {
            if (auto *debugInfo = dialog->findChild<QCheckBox *>(QStringLiteral("2007"))) {
                // A page applies what it holds once it has been shown.
                for (QTabWidget *pages : dialog->findChildren<QTabWidget *>())
                    for (int i = 0; i < pages->count(); ++i)
                        if (pages->widget(i)->isAncestorOf(debugInfo))
                            pages->setCurrentIndex(i);
                debugBefore = debugInfo->isChecked() ? 1 : 0;
                // Flipped rather than set to a fixed value, so the stored result must differ from
                // the default whichever that is.
                debugInfo->setChecked(!debugInfo->isChecked());
            }
            QDialogButtonBox *buttons = dialog->findChild<QDialogButtonBox *>();
            ASSERT_NE(buttons, nullptr);
            ASSERT_NE(buttons->button(QDialogButtonBox::Ok), nullptr);
            // Clicks the real OK button, so the dialog goes its usual way of applying its pages
            // before it closes.
            buttons->button(QDialogButtonBox::Ok)->click();
        });
        ASSERT_TRUE(frame().commands().execute(row.command));
        pump();
        ASSERT_FALSE(stored.empty());
        for (const char *key : row.includeKeys) {
            std::string include;
            // Non-zero means that the property was found. The value is compared separately, so a
            // missing key and a wrong folder fail differently.
            EXPECT_NE(_GetStrProperty(stored, key, &include), 0) << key;
            EXPECT_EQ(include, GetIncludeDirectory()) << key;
        }
        if (row.kind == AsmOptionKind) {
            ASSERT_NE(debugBefore, -1);
            int debug = -1;
            EXPECT_NE(_GetIntProperty(stored, "GenerateDebugInfo", &debug), 0);
            // The opposite of what the dialog first showed: a box found unchecked, 0, must be
            // stored as 1.
            EXPECT_EQ(debug, debugBefore == 0 ? 1 : 0);
        }
        EXPECT_EQ(changed.size(), row.tellsTheFrame ? 1U : 0U);

        // A stored string is where the dialog starts: OK as it stands keeps it.
        const std::string before = stored;
        guitest::onNextModal(
            [](QWidget *dialog) { dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click(); });
        ASSERT_TRUE(frame().commands().execute(row.command));
        // Equal as a whole string: loading the options into the dialog and writing them out again
        // must not add, drop or reorder anything.
        EXPECT_EQ(stored, before);
    }
}
