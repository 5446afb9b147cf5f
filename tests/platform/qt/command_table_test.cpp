/*
 * Tests a table that ties a command id to one QAction, a handler and optional rules for its
 * enabled, checked, label and visible state. update() asks the rules and copies their results to
 * the actions; execute() asks the enabled rule, runs the handler and then updates. Menus and
 * toolbars show the table's own actions, so one pass refreshes them together. A change of the
 * program's state stays unseen until the next pass, which a command, an opening menu or user input
 * brings about.
 */
#include "platform/qt/command_table.h"
#include "platform/qt/gui_test_support.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A program's state that the rules read.
struct State {
    bool assemblerIdle = true;
    bool coverage = false;
    QString project;
    int builds = 0;
    // Counts the calls of the Build rule alone, which lets a test tell how many update passes have
    // run.
    int ruleCalls = 0;
};

// Fills the table with one command for each case: Build and Stop have opposite rules, 32853 is a
// toggle, 32774 has a changing label, and 32830 has no handler. The rules hold a reference to the
// state, so a test changes the state and not the table.
void fill(CommandTable &table, State &s)
{
    table.add({.id = 32800,
               .text = "&Build\tF7",
               .shortcuts = {QKeySequence(Qt::Key_F7)},
               .handler =
                   [&s] {
                       ++s.builds;
                       // Build takes away its own condition, so the pass that follows disables it
                       // and enables Stop.
                       s.assemblerIdle = false;
                   },
               .enabled =
                   [&s] {
                       ++s.ruleCalls;
                       return s.assemblerIdle && !s.project.isEmpty();
                   }});
    table.add({.id = 32799,
               .text = "&Stop",
               .handler = [&s] { s.assemblerIdle = true; },
               .enabled = [&s] { return !s.assemblerIdle; }});
    // The checked rule is what makes the action checkable; the handler flips the state, and the
    // next pass moves the check mark.
    table.add({.id = 32853, .handler = [&s] { s.coverage = !s.coverage; }, .checked = [&s] { return s.coverage; }});
    table.add({.id = 32774, .text = "&Project:", .handler = [] {}, .label = [&s] { return "&Project: " + s.project; }});
    table.add({.id = 32830, .text = "Save A&ll"});  // no handler: always disabled
}

}  // namespace

TEST(CommandTable, OneUpdatePassEvaluatesEveryRule)
{
    guitest::application();
    CommandTable table;
    State s;
    fill(table, s);
    table.update();
    // The assembler is idle, but the project is still empty, and Build needs both.
    EXPECT_FALSE(table.action(32800)->isEnabled());
    EXPECT_FALSE(table.action(32799)->isEnabled());
    EXPECT_FALSE(table.action(32830)->isEnabled());
    EXPECT_TRUE(table.action(32853)->isCheckable());
    EXPECT_FALSE(table.action(32853)->isChecked());
    EXPECT_EQ(table.action(32774)->text(), "&Project: ");

    s.project = "/w/p.p51";
    s.coverage = true;
    const int calls = s.ruleCalls;
    table.update();
    // One pass asks the rule exactly once, so a rule with a cost or a side effect does not run
    // twice.
    EXPECT_EQ(s.ruleCalls, calls + 1);
    EXPECT_TRUE(table.action(32800)->isEnabled());
    EXPECT_TRUE(table.action(32853)->isChecked());
    EXPECT_EQ(table.action(32774)->text(), "&Project: /w/p.p51");
    EXPECT_EQ(table.action(32800)->text(), "&Build\tF7");
}

TEST(CommandTable, ACommandRunsOnlyWhenItsRuleLetsItAndIsFollowedByAnUpdate)
{
    guitest::application();
    CommandTable table;
    State s;
    fill(table, s);
    s.project = "p";
    std::vector<int> executed;
    QObject::connect(&table, &CommandTable::executed, [&](int id) { executed.push_back(id); });

    // No update() came before this, so the action has not yet seen the new project. It runs
    // because execute() asks the rule itself.
    EXPECT_TRUE(table.execute(32800));
    EXPECT_EQ(s.builds, 1);
    EXPECT_FALSE(table.action(32800)->isEnabled());  // the update pass after the command
    EXPECT_TRUE(table.action(32799)->isEnabled());
    EXPECT_FALSE(table.execute(32800));  // the rule is asked again, not the action's old state
    EXPECT_EQ(s.builds, 1);
    // A command without a handler and an unknown id are both refused with false, and neither shows
    // up in the executed list.
    EXPECT_FALSE(table.execute(32830));
    EXPECT_FALSE(table.execute(4242));
    // Triggering the action, as a menu or toolbar click does, takes the same path as execute():
    // the handler runs and the signal is sent.
    table.action(32799)->trigger();
    EXPECT_TRUE(s.assemblerIdle);
    EXPECT_EQ(executed, (std::vector<int>{32800, 32799}));
}

TEST(CommandTable, MenusToolbarsAndShortcutsComeFromIds)
{
    guitest::application();
    QMainWindow window;
    CommandTable table;
    State s;
    fill(table, s);
    // An id of 0 stands for a separator. Five ids give four items, because 4242 is not in the
    // table.
    QMenu *menu = table.menu("&Project", {32774, 0, 32800, 32799, 4242}, &window);
    window.menuBar()->addMenu(menu);
    QToolBar *toolBar = window.addToolBar("Build");
    table.fillToolBar(*toolBar, {32800, 0, 32799});
    table.addShortcutsTo(window);

    const QList<QAction *> items = menu->actions();
    ASSERT_EQ(items.size(), 4);  // an unknown id adds nothing
    EXPECT_EQ(items[0], table.action(32774));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[3], table.action(32799));
    EXPECT_EQ(toolBar->actions().size(), 3);

    // Opening the menu runs the update pass.
    s.project = "opened";
    // Sent by hand, so the menu need not really open. This pass also enables Build, which the F7
    // key below relies on.
    emit menu->aboutToShow();
    EXPECT_EQ(table.action(32774)->text(), "&Project: opened");

    window.show();
    QApplication::setActiveWindow(&window);
    // Qt delivers a window's shortcuts when that window is active, so the key presses have to wait
    // for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F7);
    EXPECT_EQ(s.builds, 1);
    QTest::keyClick(&window, Qt::Key_F7);  // disabled now: the shortcut does nothing
    EXPECT_EQ(s.builds, 1);
}

TEST(CommandTable, UserInputRequestsOneUpdateWhenTheQueueIsIdle)
{
    guitest::application();
    QWidget window;
    CommandTable table;
    State s;
    fill(table, s);
    table.update();
    s.project = "p";
    const int calls = s.ruleCalls;
    // The table was never told of this window, so input anywhere in the application counts.
    QTest::keyClick(&window, Qt::Key_A);
    QTest::keyClick(&window, Qt::Key_B);
    EXPECT_FALSE(table.action(32800)->isEnabled());  // not before the queue is idle
    QCoreApplication::processEvents();
    EXPECT_TRUE(table.action(32800)->isEnabled());
    // Two key presses ask for an update each, but they are merged into a single pass.
    EXPECT_EQ(s.ruleCalls, calls + 1);
}

TEST(CommandTable, VisibilityRulesStatusTipsAndTheUpdatedSignal)
{
    guitest::application();
    CommandTable table;
    QString entry;
    // Both rules read the same entry. While it is empty the action is hidden; once it is set, the
    // next pass shows it with its new text.
    table.add({.id = 57616,
               .handler = [] {},
               .label = [&entry] { return entry.isEmpty() ? QString() : "&1 " + entry; },
               .visible = [&entry] { return !entry.isEmpty(); }});
    table.add({.id = 57600, .text = "&New\tCtrl+N", .handler = [] {}, .statusTip = "Opens a new source"});
    int updates = 0;
    QObject::connect(&table, &CommandTable::updated, [&updates] { ++updates; });

    table.update();
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(table.action(57616)->isVisible());
    entry = "/w/a.a51";
    table.execute(57600);  // a command's own update pass tells too
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(table.action(57616)->isVisible());
    EXPECT_EQ(table.action(57616)->text(), "&1 /w/a.a51");
    EXPECT_EQ(table.action(57600)->statusTip(), "Opens a new source");
    // The status tip serves as the tool tip too, since the command gives no other.
    EXPECT_EQ(table.action(57600)->toolTip(), "Opens a new source");
}
