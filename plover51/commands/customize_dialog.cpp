/*
 * Lets the user show or hide the frame's toolbars and edit their buttons, with each change applied
 * to the frame at once; the dialog has just a Close button. The first page ties check boxes to
 * toolbar visibility. On the second, a category fills the command list and the toolbar combo fills
 * the button list, and Add and Remove edit the frame's id list for the chosen bar. After an edit
 * the button list is rebuilt from the frame, so the frame holds the state and the lists mirror it.
 * List items carry their command or toolbar id in Qt::UserRole.
 */
#include "plover51/commands/customize_dialog.h"

#include "platform/qt/command_table.h"
#include "plover51/shell/frame_commands.h"
#include "plover51/shell/ide_frame.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <map>

namespace plover51 {

namespace {

// The button groups by toolbar title, in the dialog's order.
constexpr const char *Groups[] = {"Project", "File", "Edit", "Debug", "View"};

// Drops the shortcut after the tab and the mnemonic marks: "&Open", a tab and "Ctrl+O" become
// "Open".
QString plainText(const QAction &action)
{
    return action.text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
}

QListWidgetItem *commandItem(const QAction &action, int id)
{
    auto *item = new QListWidgetItem(action.icon(), plainText(action));
    item->setData(Qt::UserRole, id);
    return item;
}

// Walks a menu depth first, so commands appear in menu order with those of nested popups in place.
// An action without an entry in ids is left out, as it has no id to put on a toolbar.
void addMenuCommands(QListWidget &list, const QMenu &menu, const std::map<const QAction *, int> &ids)
{
    for (QAction *action : menu.actions()) {
        if (action->isSeparator())
            continue;
        // A nested popup is walked; a command with a list of its own is one.
        if (action->menu() != nullptr && action->menu()->parent() == &menu) {
            addMenuCommands(list, *action->menu(), ids);
            continue;
        }
        if (auto it = ids.find(action); it != ids.end())
            list.addItem(commandItem(*action, it->second));
    }
}

}  // namespace

ZCustomizeDlg::ZCustomizeDlg(ZIDEFrameWnd &frame, QWidget *parent)
    : QDialog(parent != nullptr ? parent : &frame), frame_(frame)
{
    setObjectName(QStringLiteral("Customize"));
    setWindowTitle(QStringLiteral("Customize"));
    pages_ = new QTabWidget(this);

    auto *barPage = new QWidget(pages_);
    toolBars_ = new QListWidget(barPage);
    toolBars_->setObjectName(QStringLiteral("ToolBars"));
    for (const ToolBarSpec &spec : FrameToolBars()) {
        // Toolbars are found by object name, which is their id in decimal; a bar the frame does
        // not have gets no row.
        QToolBar *bar = frame_.findChild<QToolBar *>(QString::number(spec.id));
        if (bar == nullptr)
            continue;
        auto *item = new QListWidgetItem(bar->windowTitle(), toolBars_);
        item->setData(Qt::UserRole, spec.id);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // isHidden tells whether the bar itself was hidden; isVisible would also be false while
        // the frame is not shown.
        item->setCheckState(bar->isHidden() ? Qt::Unchecked : Qt::Checked);
    }
    // Connected after the rows are filled, because setting an item's data or check state also
    // emits itemChanged.
    connect(toolBars_, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (QToolBar *bar = frame_.findChild<QToolBar *>(QString::number(item->data(Qt::UserRole).toInt())))
            bar->setVisible(item->checkState() == Qt::Checked);
    });
    auto *barLayout = new QVBoxLayout(barPage);
    barLayout->addWidget(new QLabel(QStringLiteral("Toolbars:"), barPage));
    barLayout->addWidget(toolBars_);
    pages_->addTab(barPage, QStringLiteral("Toolbars"));

    auto *commandPage = new QWidget(pages_);
    groups_ = new QListWidget(commandPage);
    groups_->setObjectName(QStringLiteral("Categories"));
    for (const char *group : Groups)
        groups_->addItem(QString::fromLatin1(group));
    // "Menu" must stay the row right after the groups: showGroup takes a row of at least the size
    // of Groups, here 5, as the menu category.
    groups_->addItem(QStringLiteral("Menu"));
    groups_->setMaximumWidth(110);
    commands_ = new QListWidget(commandPage);
    commands_->setObjectName(QStringLiteral("Commands"));
    toolBar_ = new QComboBox(commandPage);
    toolBar_->setObjectName(QStringLiteral("ToolBar"));
    for (const ToolBarSpec &spec : FrameToolBars())
        toolBar_->addItem(QString::fromLatin1(spec.title), spec.id);
    buttons_ = new QListWidget(commandPage);
    buttons_->setObjectName(QStringLiteral("ToolBarButtons"));
    for (QListWidget *list : {commands_, buttons_}) {
        list->setIconSize(QSize(16, 16));
        list->setMinimumWidth(220);
    }
    add_ = new QPushButton(QStringLiteral("&Add >"), commandPage);
    add_->setObjectName(QStringLiteral("Add"));
    remove_ = new QPushButton(QStringLiteral("< &Remove"), commandPage);
    remove_->setObjectName(QStringLiteral("Remove"));
    // Without this, Enter in the dialog could press Add or Remove, as push buttons in a dialog are
    // auto-default.
    add_->setAutoDefault(false);
    remove_->setAutoDefault(false);

    connect(groups_, &QListWidget::currentRowChanged, this, &ZCustomizeDlg::showGroup);
    // The combo is already filled by now, so its first selection is not signalled; the constructor
    // calls showButtons itself at the end.
    connect(toolBar_, &QComboBox::currentIndexChanged, this, &ZCustomizeDlg::showButtons);
    connect(commands_, &QListWidget::currentRowChanged, this, &ZCustomizeDlg::updateButtons);
    connect(buttons_, &QListWidget::currentRowChanged, this, &ZCustomizeDlg::updateButtons);
    connect(commands_, &QListWidget::itemDoubleClicked, this, [this] { addChosenCommand(); });
    connect(add_, &QPushButton::clicked, this, &ZCustomizeDlg::addChosenCommand);
    connect(remove_, &QPushButton::clicked, this, &ZCustomizeDlg::removeChosenButton);

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Categories:"), commandPage));
    left->addWidget(groups_);
    auto *middle = new QVBoxLayout;
    middle->addWidget(new QLabel(QStringLiteral("Commands:"), commandPage));
    middle->addWidget(commands_);
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(add_);
    moves->addWidget(remove_);
    moves->addStretch();
    auto *right = new QVBoxLayout;
    auto *choice = new QHBoxLayout;
    auto *toolBarLabel = new QLabel(QStringLiteral("&Toolbar:"), commandPage);
    toolBarLabel->setBuddy(toolBar_);
    choice->addWidget(toolBarLabel);
    choice->addWidget(toolBar_, 1);
    right->addLayout(choice);
    right->addWidget(buttons_);
    auto *commandLayout = new QHBoxLayout(commandPage);
    commandLayout->addLayout(left);
    commandLayout->addLayout(middle, 1);
    commandLayout->addLayout(moves);
    commandLayout->addLayout(right, 1);
    pages_->addTab(commandPage, QStringLiteral("Commands"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &ZCustomizeDlg::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addWidget(buttons);
    resize(720, 420);
    // Selecting the first category emits currentRowChanged, which fills the command list through
    // showGroup.
    groups_->setCurrentRow(0);
    showButtons();
}

// Page 1 is the Commands page because it is added second.
void ZCustomizeDlg::showCommandsPage() { pages_->setCurrentIndex(1); }

// The list is emptied before the row is checked, so a lost selection also leaves no stale commands
// behind.
void ZCustomizeDlg::showGroup(int row)
{
    commands_->clear();
    if (row < 0)
        return;
    const platform::CommandTable &table = frame_.commands();
    if (row >= static_cast<int>(std::size(Groups))) {
        // Menus hold actions and not ids, so the command table is turned round to find the id of
        // an action.
        std::map<const QAction *, int> ids;
        for (int id : table.ids())
            ids[table.action(id)] = id;
        for (QAction *top : frame_.menuBar()->actions())
            if (top->menu() != nullptr)
                addMenuCommands(*commands_, *top->menu(), ids);
    } else {
        const QString title = QString::fromLatin1(Groups[row]);
        for (const ToolBarSpec &spec : FrameToolBars()) {
            // Groups and toolbars are matched by title alone; a group whose title no toolbar has
            // shows an empty list.
            if (QString::fromLatin1(spec.title) != title)
                continue;
            // An id of 0 marks a separator, which is not a command to offer.
            for (int id : spec.buttons)
                if (const QAction *action = id != 0 ? table.action(id) : nullptr)
                    commands_->addItem(commandItem(*action, id));
        }
    }
    updateButtons();
}

// With no toolbar selected the data is invalid and the result is 0.
int ZCustomizeDlg::chosenToolBar() const { return toolBar_->currentData().toInt(); }

// Rebuilds the list with one row for each id, separators included, so that a row number is also
// the position in the frame's list. addChosenCommand and removeChosenButton depend on that match.
void ZCustomizeDlg::showButtons()
{
    const int row = buttons_->currentRow();
    buttons_->clear();
    const platform::CommandTable &table = frame_.commands();
    for (int id : frame_.ToolBarButtons(chosenToolBar())) {
        const QAction *action = id != 0 ? table.action(id) : nullptr;
        // An id without an action also gets a separator row; leaving it out would shift the rows
        // after it.
        auto *item = action != nullptr ? commandItem(*action, id) : new QListWidgetItem(QStringLiteral("(separator)"));
        item->setData(Qt::UserRole, id);
        buttons_->addItem(item);
    }
    // Keeps the selection near its place: after the last of five buttons is removed, row 4 becomes
    // row 3. For an empty list the result is -1, no selection.
    buttons_->setCurrentRow(std::min(row, buttons_->count() - 1));
    updateButtons();
}

// Add is off while no command is selected or the chosen toolbar already has it, which keeps a
// command from being added twice to one bar.
void ZCustomizeDlg::updateButtons()
{
    const QListWidgetItem *command = commands_->currentItem();
    add_->setEnabled(command != nullptr &&
                     !frame_.ToolBarButtons(chosenToolBar()).contains(command->data(Qt::UserRole).toInt()));
    remove_->setEnabled(buttons_->currentItem() != nullptr);
}

void ZCustomizeDlg::addChosenCommand()
{
    const QListWidgetItem *command = commands_->currentItem();
    if (command == nullptr)
        return;
    const int id = command->data(Qt::UserRole).toInt();
    QList<int> ids = frame_.ToolBarButtons(chosenToolBar());
    // A double click gets here without regard to the Add button's state, so the duplicate check is
    // repeated.
    if (ids.contains(id))
        return;
    // The new button goes right after the selected one, or at the end when none is selected: with
    // row 2 selected it is inserted at 3.
    const int at = buttons_->currentRow() < 0 ? static_cast<int>(ids.size()) : buttons_->currentRow() + 1;
    ids.insert(at, id);
    frame_.SetToolBarButtons(chosenToolBar(), ids);
    // Rereads the frame's list, so it has to follow SetToolBarButtons. Selecting the new row
    // afterwards makes the next added command land behind this one.
    showButtons();
    buttons_->setCurrentRow(at);
}

void ZCustomizeDlg::removeChosenButton()
{
    const int row = buttons_->currentRow();
    QList<int> ids = frame_.ToolBarButtons(chosenToolBar());
    // Covers both no selection and a row beyond the list the frame returns now.
    if (row < 0 || row >= ids.size())
        return;
    ids.removeAt(row);
    frame_.SetToolBarButtons(chosenToolBar(), ids);
    showButtons();
}

}  // namespace plover51
