/*
 * Lets the user pick a tool chain in a tree and a target in a list, each with a description below
 * it. The caller sets toolChain and target before the dialog is shown, and showEvent turns them
 * into a selection. Choosing a chain runs onCurrentChanged, which refills the targets through
 * fillTargets, while shownTarget_ carries the chosen row over. Only accept writes the choice back,
 * so Cancel leaves the caller's values alone.
 */
#include "plover51/make/toolchain_target_dialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace plover51 {

namespace {

// The same value BuildActiveTarget tests to refuse projects.
constexpr int OlderToolChain = 1;

struct Chain {
    const char *name;
    const char *text;
};
// The index is the tool chain's number as stored in the tree items, so the older chain must stay
// at index 1.
constexpr Chain Chains[] = {
    {"Plover51 v4 toolchain",
     "Intel 8051 family\r\nPlover51 v4 toolchain\r\nC compiler, relative assembler, OMF-51 "
     "linker, chip simulator\r\nProject support"},
    {"Plover51 v1-v3 toolchain", "Intel 8051 family\r\nPlover51 v1-v3 toolchain\r\nabsolute assembler, chip simulator"},
};

struct Target {
    const char *name;
    const char *text;
};
// The index is the target's number. The older chain is offered the first two, so a target it lacks
// belongs after them.
constexpr Target Targets[] = {
    {"Quillon51", "8051 Chip Simulator"},
    {"VANTOR", "Norvane board with ROM monitor (VANTOR EPROM)\r\n(uses PC serial port)"},
    {"TARNEL", "Norvane board with RAM monitor\r\n(uses PC serial port)"},
};

// The edits show the texts' CR LF as line breaks.
QString shown(const char *text)
{
    return QString::fromLatin1(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QPlainTextEdit *description(const char *id, QWidget *parent)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setObjectName(QString::fromLatin1(id));
    edit->setReadOnly(true);
    edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 6 + 12);
    return edit;
}

}  // namespace

std::vector<std::string> ToolchainTargets(int toolChain)
{
    std::vector<std::string> names;
    const std::size_t count = toolChain == OlderToolChain ? 2 : std::size(Targets);
    for (std::size_t i = 0; i < count; ++i)
        names.emplace_back(Targets[i].name);
    return names;
}

int FallbackTarget(int toolChain, int target)
{
    // Target 2 stays 2 under the current chain, which has three targets, but becomes 0 under the
    // older one, which has two; -1 becomes 0 as well.
    return target >= 0 && target < static_cast<int>(ToolchainTargets(toolChain).size()) ? target : 0;
}

CToolchainTargetDlg::CToolchainTargetDlg(QWidget *parent)
    : QDialog(parent),
      tree_(new QTreeWidget(this)),
      chainText_(description("1000", this)),
      targets_(new QListWidget(this)),
      targetText_(description("1001", this))
{
    setObjectName(QStringLiteral("125"));
    setWindowTitle(QStringLiteral("Toolchain / Target Options"));
    tree_->setObjectName(QStringLiteral("1109"));
    tree_->setHeaderHidden(true);
    // With these two off the user cannot fold the family node and hide the chains; setExpanded
    // still works from code.
    tree_->setItemsExpandable(false);
    tree_->setExpandsOnDoubleClick(false);
    tree_->setFixedHeight(tree_->fontMetrics().lineSpacing() * 5);
    targets_->setObjectName(QStringLiteral("1112"));
    targets_->setFixedHeight(targets_->fontMetrics().lineSpacing() * 4);

    auto *chainBox = new QGroupBox(QStringLiteral("Toolchain"), this);
    auto *chainLayout = new QVBoxLayout(chainBox);
    chainLayout->addWidget(tree_);
    chainLayout->addWidget(chainText_);
    auto *targetBox = new QGroupBox(QStringLiteral("Target"), this);
    auto *targetLayout = new QVBoxLayout(targetBox);
    targetLayout->addWidget(targets_);
    targetLayout->addWidget(targetText_);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CToolchainTargetDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *boxes = new QHBoxLayout;
    boxes->addWidget(chainBox);
    boxes->addWidget(targetBox);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(buttons);
    chainBox->setMinimumWidth(340);
    targetBox->setMinimumWidth(340);

    // The family node opens the tree and stays open; it is never chosen.
    familyItem_ = new QTreeWidgetItem(tree_, {QStringLiteral("Intel 8051")});
    familyItem_->setData(0, ItemDataRole, FamilyNode);
    // Enabled but not selectable: the node can still become the current item, which
    // onCurrentChanged then undoes.
    familyItem_->setFlags(Qt::ItemIsEnabled);
    for (unsigned chain = 0; chain < std::size(Chains); ++chain) {
        auto *item = new QTreeWidgetItem(familyItem_, {QString::fromLatin1(Chains[chain].name)});
        // The low 16 bits hold the chain and the high 16 the family, so a plain index means family
        // 0.
        item->setData(0, ItemDataRole, chain);
    }
    familyItem_->setExpanded(true);
    // Connected after the tree is filled, so the handlers do not run on a half-built dialog.
    connect(tree_, &QTreeWidget::currentItemChanged, this, &CToolchainTargetDlg::onCurrentChanged);
    connect(targets_, &QListWidget::currentRowChanged, this, &CToolchainTargetDlg::onTargetChanged);
}

void CToolchainTargetDlg::showEvent(QShowEvent *event)
{
    // Must be set before the tree's selection changes, because fillTargets picks the row from it.
    shownTarget_ = target;
    const int chain = toolChain == OlderToolChain ? 1 : 0;
    QTreeWidgetItem *item = familyItem_->child(chain);
    tree_->setCurrentItem(item);
    item->setSelected(true);
    // The step runs even when the item was already the current one.
    onCurrentChanged(item, nullptr);
    QDialog::showEvent(event);
}

int CToolchainTargetDlg::shownToolChain() const
{
    const QTreeWidgetItem *item = tree_->currentItem();
    // The family node can be current for a moment before the choice is put back; the caller's tool
    // chain stands in then.
    if (item == nullptr || item == familyItem_)
        return toolChain;
    return static_cast<int>(item->data(0, ItemDataRole).toUInt() & 0xFFFF);
}

void CToolchainTargetDlg::onCurrentChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    if (current == familyItem_) {
        // Refused: the choice stays on the tool chain.
        QTreeWidgetItem *back = previous != nullptr ? previous : familyItem_->child(0);
        // Queued, so the current item is not changed again from inside its own change signal. With
        // this as context, the call is dropped if the dialog is destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this, back] {
                tree_->setCurrentItem(back);
                back->setSelected(true);
            },
            Qt::QueuedConnection);
        return;
    }
    if (current == nullptr)
        return;
    const unsigned data = current->data(0, ItemDataRole).toUInt();
    const int chain = static_cast<int>(data & 0xFFFF);
    chainText_->setPlainText(shown(Chains[chain == OlderToolChain ? 1 : 0].text));
    fillTargets();
}

void CToolchainTargetDlg::fillTargets()
{
    const int chain = shownToolChain();
    // Silences the list so that its changing rows cannot overwrite shownTarget_ during the refill.
    // It silences setCurrentRow too, which is why onTargetChanged is called by hand at the end.
    const QSignalBlocker quiet(targets_);
    targets_->clear();
    for (const std::string &name : ToolchainTargets(chain))
        targets_->addItem(QString::fromStdString(name));
    // Row 1 survives a change of chain in both directions. Row 2 falls to 0 on the older chain and
    // stays 0 on the way back.
    shownTarget_ = FallbackTarget(chain, shownTarget_);
    targets_->setCurrentRow(shownTarget_);
    onTargetChanged(shownTarget_);
}

void CToolchainTargetDlg::onTargetChanged(int row)
{
    // The row is -1 when the list has no current item. List rows and Targets share their indexes,
    // so the row can be used directly.
    if (row < 0 || row >= static_cast<int>(std::size(Targets)))
        return;
    shownTarget_ = row;
    targetText_->setPlainText(shown(Targets[row].text));
}

void CToolchainTargetDlg::accept()
{
    // With the family node current, toolChain and family keep the values the caller gave.
    if (const QTreeWidgetItem *item = tree_->currentItem(); item != nullptr && item != familyItem_) {
        const unsigned data = item->data(0, ItemDataRole).toUInt();
        toolChain = static_cast<int>(data & 0xFFFF);
        family = static_cast<int>(data >> 16);
    }
    target = targets_->currentRow() >= 0 ? targets_->currentRow() : 0;
    // Called last, because it closes the dialog and signals acceptance, after which the caller may
    // read the fields.
    QDialog::accept();
}

}  // namespace plover51
