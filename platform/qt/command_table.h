#pragma once
// One table of a program's commands: each id becomes one QAction with its
// text, shortcuts, icon, handler and update rules; menus and toolbars are
// built from lists of ids.
//
// The rules are evaluated together in one update pass, as a program's
// update handlers are: after each command, before a menu of the table opens,
// and once the event queue is idle after user input or after
// requestUpdate(). A command whose rule says no is disabled and its
// shortcuts do nothing.

#include "platform/qt/export.h"

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <map>

class QAction;
class QMenu;
class QToolBar;
class QWidget;

namespace platform {

struct CommandSpec {
    int id = 0;
    // The menu text: "&" marks the mnemonic; a text after "\t" is shown as
    // the shortcut.
    QString text = {};
    QList<QKeySequence> shortcuts = {};
    QIcon icon = {};
    std::function<void()> handler = {};   // none: the command stays disabled
    std::function<bool()> enabled = {};   // none: enabled while it has a handler
    std::function<bool()> checked = {};   // set: the command shows a check mark
    std::function<QString()> label = {};  // set: the text follows it
    std::function<bool()> visible = {};   // set: the command shows only while it holds
    QString statusTip = {};               // the status bar's text while the pointer is on it
};

class PLATFORM_QT_API CommandTable : public QObject {
    Q_OBJECT
public:
    explicit CommandTable(QObject *parent = nullptr);
    ~CommandTable() override;

    // Adds the command (replacing one of the same id) and gives its action,
    // which the table owns.
    QAction *add(CommandSpec spec);
    QAction *action(int id) const;
    // Every id of the table, in ascending order.
    QList<int> ids() const;
    // The command the key runs, or 0 when none binds it.
    int commandOfKey(const QKeySequence &key) const;

    // Runs the command when its rule lets it, then an update pass; false
    // when it is unknown or disabled.
    bool execute(int id);

    // One update pass over every rule.
    void update();
    // An update pass once the event queue is idle; requests made before it
    // runs share it.
    void requestUpdate();

    // Id 0 stands for a separator. Menus built here update before they open.
    QMenu *menu(const QString &title, const QList<int> &ids, QWidget *parent = nullptr);
    void fillMenu(QMenu &menu, const QList<int> &ids);
    void fillToolBar(QToolBar &toolBar, const QList<int> &ids);
    // Makes the shortcuts work in the window, also for commands that are on
    // no menu.
    void addShortcutsTo(QWidget &window);

signals:
    void executed(int id);
    // After each update pass, for what else shows the program's state.
    void updated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry {
        CommandSpec spec;
        QAction *action = nullptr;
    };
    bool allowed(const Entry &entry) const;
    void apply(Entry &entry);
    void addTo(QWidget &widget, const QList<int> &ids);

    std::map<int, Entry> commands_;
    bool updatePending_ = false;
};

}  // namespace platform
