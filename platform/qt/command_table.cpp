/*
 * Maps command ids to actions and keeps each action in step with the rules of its spec. Triggering
 * an action and calling execute() take the same path: check the rule, run the handler, refresh
 * every command, then emit executed. User input anywhere in the application only requests a
 * refresh, and such requests collapse into one deferred pass. Menus and toolbars hold the table's
 * own actions, so a single pass updates all of them.
 */
#include "platform/qt/command_table.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

namespace platform {

namespace {

// The events after which a rule may answer differently.
bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::FocusIn:
    case QEvent::WindowActivate: return true;
    default: return false;
    }
}

}  // namespace

CommandTable::CommandTable(QObject *parent) : QObject(parent)
{
    // A filter on the application object sees events before their receivers do, whichever window
    // they are meant for.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

CommandTable::~CommandTable()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

QAction *CommandTable::add(CommandSpec spec)
{
    // Creates the entry for a new id. For a known id the old QAction is kept, so menus and
    // toolbars that already hold it show the replacement.
    Entry &entry = commands_[spec.id];
    if (entry.action == nullptr) {
        entry.action = new QAction(this);
        // The connection is made once per id and captures the id, not the handler, so a replaced
        // command runs its new handler.
        const int id = spec.id;
        connect(entry.action, &QAction::triggered, this, [this, id] { execute(id); });
    }
    QAction *action = entry.action;
    action->setText(spec.text);
    action->setShortcuts(spec.shortcuts);
    action->setIcon(spec.icon);
    action->setCheckable(static_cast<bool>(spec.checked));
    action->setStatusTip(spec.statusTip);
    if (!spec.statusTip.isEmpty())
        action->setToolTip(spec.statusTip);
    // Moved last, because the lines above still read from spec; apply() then needs the stored
    // rules.
    entry.spec = std::move(spec);
    apply(entry);
    return action;
}

QAction *CommandTable::action(int id) const
{
    auto it = commands_.find(id);
    return it == commands_.end() ? nullptr : it->second.action;
}

QList<int> CommandTable::ids() const
{
    QList<int> list;
    for (const auto &[id, entry] : commands_)
        list.append(id);
    return list;
}

// Searches in ascending id order, so when two commands share a key the lower id is given.
int CommandTable::commandOfKey(const QKeySequence &key) const
{
    for (const auto &[id, entry] : commands_)
        if (entry.action->shortcuts().contains(key))
            return id;
    return 0;
}

bool CommandTable::allowed(const Entry &entry) const
{
    if (!entry.spec.handler)
        return false;
    return !entry.spec.enabled || entry.spec.enabled();
}

void CommandTable::apply(Entry &entry)
{
    entry.action->setEnabled(allowed(entry));
    // Triggering a checkable action flips its check mark by itself; the pass after the command
    // sets it back to what the rule says.
    if (entry.spec.checked)
        entry.action->setChecked(entry.spec.checked());
    if (entry.spec.label)
        entry.action->setText(entry.spec.label());
    if (entry.spec.visible)
        entry.action->setVisible(entry.spec.visible());
}

bool CommandTable::execute(int id)
{
    auto it = commands_.find(id);
    if (it == commands_.end())
        return false;
    if (!allowed(it->second)) {
        // The action may still look enabled from an earlier pass, so a refusal refreshes the
        // table.
        update();
        return false;
    }
    // A copy: the handler may replace its own command.
    std::function<void()> handler = it->second.spec.handler;
    handler();
    update();
    emit executed(id);
    return true;
}

void CommandTable::update()
{
    // Cleared before the rules run, so a request made during the pass schedules another one. A
    // timer already queued then finds the flag down and does nothing.
    updatePending_ = false;
    for (auto &[id, entry] : commands_)
        apply(entry);
    emit updated();
}

void CommandTable::requestUpdate()
{
    if (updatePending_)
        return;
    updatePending_ = true;
    // A zero timer fires once control is back in the event loop. With this as context object, it
    // is dropped if the table is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (updatePending_)
            update();
    });
}

bool CommandTable::eventFilter(QObject *watched, QEvent *event)
{
    // The receiver has not handled the event yet, so evaluating the rules right here would read
    // the state from before it.
    if (isUserInput(event->type()))
        requestUpdate();
    return QObject::eventFilter(watched, event);
}

void CommandTable::addTo(QWidget &widget, const QList<int> &ids)
{
    for (int id : ids) {
        // Each separator is a new action owned by the widget, while commands are shared and stay
        // owned by the table. An id the table does not know is skipped.
        if (id == 0) {
            auto *separator = new QAction(&widget);
            separator->setSeparator(true);
            widget.addAction(separator);
        } else if (QAction *a = action(id)) {
            widget.addAction(a);
        }
    }
}

void CommandTable::fillMenu(QMenu &menu, const QList<int> &ids)
{
    addTo(menu, ids);
    // Filling the same menu twice still leaves one connection, hence one pass per opening.
    connect(&menu, &QMenu::aboutToShow, this, &CommandTable::update, Qt::UniqueConnection);
}

QMenu *CommandTable::menu(const QString &title, const QList<int> &ids, QWidget *parent)
{
    auto *built = new QMenu(title, parent);
    fillMenu(*built, ids);
    return built;
}

void CommandTable::fillToolBar(QToolBar &toolBar, const QList<int> &ids) { addTo(toolBar, ids); }

void CommandTable::addShortcutsTo(QWidget &window)
{
    // Covers the commands present now; one added later needs another call.
    for (auto &[id, entry] : commands_)
        if (!entry.spec.shortcuts.isEmpty())
            window.addAction(entry.action);
}

}  // namespace platform
