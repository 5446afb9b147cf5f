#pragma once
// The Toolchain / Target Options dialog: the tool chain under its
// microcontroller family in a tree, and the debug targets the chosen tool
// chain offers. The older tool chain knows no RAM-monitor board.

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace plover51 {

// The targets a tool chain offers, by target number.
std::vector<std::string> ToolchainTargets(int toolChain);
// The target kept for the tool chain: one it does not offer becomes the
// simulator.
int FallbackTarget(int toolChain, int target);

class CToolchainTargetDlg : public QDialog {
public:
    // A tree item's data: (family << 16) | tool chain; the family's own
    // node has 0xFFFF in the low word.
    static constexpr int ItemDataRole = Qt::UserRole;
    static constexpr unsigned FamilyNode = 0xFFFF;

    explicit CToolchainTargetDlg(QWidget *parent = nullptr);

    // Set before exec, read after OK; Cancel leaves them.
    int toolChain = 0;
    int family = 0;
    int target = 0;

    void accept() override;

    QTreeWidget *tree() const { return tree_; }
    QListWidget *targetList() const { return targets_; }

protected:
    // The tree and the list show the values given.
    void showEvent(QShowEvent *event) override;

private:
    void onCurrentChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void fillTargets();
    void onTargetChanged(int row);
    int shownToolChain() const;

    QTreeWidget *tree_;
    QPlainTextEdit *chainText_;
    QListWidget *targets_;
    QPlainTextEdit *targetText_;
    QTreeWidgetItem *familyItem_ = nullptr;
    // The target chosen so far; the result only after OK.
    int shownTarget_ = 0;
};

}  // namespace plover51
