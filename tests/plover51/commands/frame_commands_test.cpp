// The frame's commands in the started IDE: later parts' slots, the shell's
// own commands and the window commands.

#include "commands_fixture.h"

#include "plover51/commands/customize_dialog.h"
#include "plover51/editor/source_frame.h"
#include "plover51/shell/profile.h"

#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

using namespace plover51;
using namespace plover51::test;

using FrameCommandsTest = CommandsTest;

TEST_F(FrameCommandsTest, ALaterPartsCommandWaitsForItsSlotThenFollowsItsRule)
{
    ZSourceDoc *source = open(file("main.asm", "\tnop\n"));
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(enabled(cmd::Build));
    EXPECT_FALSE(enabled(cmd::TtyOptions));

    int builds = 0;
    app->hooks().commands.build = [&builds] { ++builds; };
    app->hooks().commands.ttyOptions = [] {};
    // A source in the active window is enough to build; a board target for
    // the TTY options.
    EXPECT_TRUE(enabled(cmd::Build));
    EXPECT_TRUE(frame().commands().execute(cmd::Build));
    EXPECT_EQ(builds, 1);
    EXPECT_FALSE(enabled(cmd::TtyOptions));
    app->settings().target = 1;
    EXPECT_TRUE(enabled(cmd::TtyOptions));

    ASSERT_TRUE(app->documents().closeDocument(source));
    EXPECT_FALSE(enabled(cmd::Build));
    EXPECT_FALSE(frame().commands().execute(cmd::Build));
    EXPECT_EQ(builds, 1);
}

TEST_F(FrameCommandsTest, TheShellsOwnCommandsAreEnabledByTheirRules)
{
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
    EXPECT_EQ(GetProfileInt(QStringLiteral("Debug"), QStringLiteral("SkipExtCode"), -1), 1);
    ASSERT_TRUE(frame().commands().execute(cmd::SkipExternalCode));
    EXPECT_FALSE(frame().session().skipExternalCode);
    EXPECT_EQ(GetProfileInt(QStringLiteral("Debug"), QStringLiteral("SkipExtCode"), -1), 0);
}

TEST_F(FrameCommandsTest, HelpSaysItIsNotAvailable)
{
    ASSERT_TRUE(frame().commands().execute(cmd::HelpTopics));
    ASSERT_TRUE(frame().commands().execute(cmd::Mcs51Overview));
    const std::vector<std::string> texts = boxTexts();
    ASSERT_EQ(texts.size(), 2U);
    for (const std::string &text : texts)
        EXPECT_NE(text.find("not available"), std::string::npos) << text;
}

TEST_F(FrameCommandsTest, SaveAllSavesEveryModifiedSource)
{
    const QString one = file("one.asm", "\tnop\n");
    const QString two = file("two.c", "int x;\n");
    ZSourceDoc *first = open(one);
    ZSourceDoc *second = open(two);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    first->buffer().append(QStringLiteral("\tret\n"));
    second->buffer().append(QStringLiteral("int y;\n"));
    ASSERT_TRUE(frame().commands().execute(cmd::SaveAll));
    EXPECT_EQ(suite_test::fileBytes(one.toStdString()).value_or(""), "\tnop\n\tret\n");
    EXPECT_EQ(suite_test::fileBytes(two.toStdString()).value_or(""), "int x;\nint y;\n");
    EXPECT_FALSE(first->isModified());
    EXPECT_FALSE(second->isModified());
}

TEST_F(FrameCommandsTest, NewWindowAddsAViewAndCloseAllClosesEverySourceWindow)
{
    ZSourceDoc *first = open(file("one.asm"));
    ZSourceDoc *second = open(file("two.asm"));
    ASSERT_TRUE(first != nullptr && second != nullptr);
    QMdiArea &area = *frame().mdiArea();
    ASSERT_EQ(area.subWindowList().size(), 2);
    ASSERT_TRUE(enabled(cmd::WindowNew));
    ASSERT_TRUE(frame().commands().execute(cmd::WindowNew));
    EXPECT_EQ(second->views().size(), 2);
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
    ASSERT_TRUE(frame().commands().execute(cmd::WorkbookMode));
    frame().show();
    ASSERT_TRUE(enabled(cmd::WindowTileVertically));
    ASSERT_TRUE(frame().commands().execute(cmd::WindowTileVertically));
    const QList<QMdiSubWindow *> children = area.subWindowList();
    ASSERT_EQ(children.size(), 2);
    EXPECT_EQ(children[0]->geometry().top(), children[1]->geometry().top());
    EXPECT_NE(children[0]->geometry().left(), children[1]->geometry().left());
    ASSERT_TRUE(frame().commands().execute(cmd::WindowTileHorizontally));
    EXPECT_EQ(children[0]->geometry().left(), children[1]->geometry().left());
    EXPECT_NE(children[0]->geometry().top(), children[1]->geometry().top());
}

TEST_F(FrameCommandsTest, CustomizeShowsTheButtonGroupsAndSwitchesToolbars)
{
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
    QToolBar *debugBar = frame().findChild<QToolBar *>(QStringLiteral("59399"));
    ASSERT_NE(debugBar, nullptr);
    for (int i = 0; i < bars.count(); ++i)
        if (bars.item(i)->text() == QStringLiteral("Debug"))
            bars.item(i)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(debugBar->isHidden());
}

TEST_F(FrameCommandsTest, TheWindowMenuListsTheOpenWindows)
{
    open(file("one.asm"));
    open(file("two.asm"));
    QMenu *menu = frame().menuBar()->findChild<QMenu *>(QStringLiteral("Window"));
    ASSERT_NE(menu, nullptr);
    for (int shown = 0; shown < 2; ++shown) {
        emit menu->aboutToShow();
        QStringList listed;
        for (QAction *entry : menu->actions())
            if (entry->text().startsWith(QLatin1Char('&')) && entry->isCheckable())
                listed.append(entry->text() + (entry->isChecked() ? QStringLiteral(" *") : QString()));
        EXPECT_EQ(listed, (QStringList{QStringLiteral("&1 one.asm"), QStringLiteral("&2 two.asm *")}));
    }
}

TEST_F(FrameCommandsTest, EachKeyRunsTheCommandOfTheFramesAcceleratorsAndNoOther)
{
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
    for (const auto &[key, id] : accelerators)
        EXPECT_EQ(table.commandOfKey(QKeySequence(QString::fromLatin1(key))), id) << key;
    // No key is bound twice, so none is ever ambiguous.
    std::map<QString, int> owners;
    for (int id : table.ids())
        for (const QKeySequence &key : table.action(id)->shortcuts()) {
            const auto [it, added] = owners.emplace(key.toString(), id);
            EXPECT_TRUE(added) << key.toString().toStdString() << " on " << it->second << " and " << id;
        }
}
