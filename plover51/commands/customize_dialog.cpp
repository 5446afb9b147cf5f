#include "plover51/commands/customize_dialog.h"

#include "plover51/shell/frame_commands.h"
#include "plover51/shell/ide_frame.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace plover51 {

namespace {

// The button groups by toolbar title, in the dialog's order.
constexpr const char *Groups[] = {"Project", "File", "Edit", "Debug", "View"};

QString plainText(const QAction &action)
{
    return action.text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
}

void addMenuCommands(QListWidget &list, const QMenu &menu)
{
    for (QAction *action : menu.actions()) {
        if (action->isSeparator())
            continue;
        // A nested popup is walked; a command with a list of its own is one.
        if (action->menu() != nullptr && action->menu()->parent() == &menu) {
            addMenuCommands(list, *action->menu());
            continue;
        }
        list.addItem(new QListWidgetItem(action->icon(), plainText(*action)));
    }
}

}  // namespace

ZCustomizeDlg::ZCustomizeDlg(ZIDEFrameWnd &frame, QWidget *parent)
    : QDialog(parent != nullptr ? parent : &frame), frame_(frame)
{
    setObjectName(QStringLiteral("Customize"));
    setWindowTitle(QStringLiteral("Customize"));
    auto *pages = new QTabWidget(this);

    auto *barPage = new QWidget(pages);
    toolBars_ = new QListWidget(barPage);
    toolBars_->setObjectName(QStringLiteral("ToolBars"));
    for (const ToolBarSpec &spec : FrameToolBars()) {
        QToolBar *bar = frame_.findChild<QToolBar *>(QString::number(spec.id));
        if (bar == nullptr)
            continue;
        auto *item = new QListWidgetItem(bar->windowTitle(), toolBars_);
        item->setData(Qt::UserRole, spec.id);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(bar->isHidden() ? Qt::Unchecked : Qt::Checked);
    }
    connect(toolBars_, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (QToolBar *bar = frame_.findChild<QToolBar *>(QString::number(item->data(Qt::UserRole).toInt())))
            bar->setVisible(item->checkState() == Qt::Checked);
    });
    auto *barLayout = new QVBoxLayout(barPage);
    barLayout->addWidget(new QLabel(QStringLiteral("Toolbars:"), barPage));
    barLayout->addWidget(toolBars_);
    pages->addTab(barPage, QStringLiteral("Toolbars"));

    auto *commandPage = new QWidget(pages);
    groups_ = new QListWidget(commandPage);
    groups_->setObjectName(QStringLiteral("Categories"));
    for (const char *group : Groups)
        groups_->addItem(QString::fromLatin1(group));
    groups_->addItem(QStringLiteral("Menu"));
    groups_->setMaximumWidth(120);
    commands_ = new QListWidget(commandPage);
    commands_->setObjectName(QStringLiteral("Buttons"));
    connect(groups_, &QListWidget::currentRowChanged, this, &ZCustomizeDlg::showGroup);
    auto *commandLayout = new QHBoxLayout(commandPage);
    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Categories:"), commandPage));
    left->addWidget(groups_);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Commands:"), commandPage));
    right->addWidget(commands_);
    commandLayout->addLayout(left);
    commandLayout->addLayout(right, 1);
    pages->addTab(commandPage, QStringLiteral("Commands"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &ZCustomizeDlg::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(buttons);
    resize(440, 320);
    groups_->setCurrentRow(0);
}

void ZCustomizeDlg::showGroup(int row)
{
    commands_->clear();
    if (row < 0)
        return;
    if (row >= static_cast<int>(std::size(Groups))) {
        for (QAction *top : frame_.menuBar()->actions())
            if (top->menu() != nullptr)
                addMenuCommands(*commands_, *top->menu());
        return;
    }
    const QString title = QString::fromLatin1(Groups[row]);
    for (const ToolBarSpec &spec : FrameToolBars()) {
        if (QString::fromLatin1(spec.title) != title)
            continue;
        for (int id : spec.buttons)
            if (QAction *action = id != 0 ? frame_.commands().action(id) : nullptr)
                commands_->addItem(new QListWidgetItem(action->icon(), plainText(*action)));
    }
}

}  // namespace plover51
