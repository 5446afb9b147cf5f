#pragma once
// Customize Toolbars: which of the frame's toolbars show, and the commands
// of each button group and of the menus, which the commands page puts on a
// toolbar or takes off it.

#include <QDialog>

class QComboBox;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace plover51 {

class ZIDEFrameWnd;

class ZCustomizeDlg : public QDialog {
    Q_OBJECT
public:
    explicit ZCustomizeDlg(ZIDEFrameWnd &frame, QWidget *parent = nullptr);

    QListWidget *toolBarList() const { return toolBars_; }
    // The groups in order: "Project", "File", "Edit", "Debug", "View", "Menu".
    QListWidget *groupList() const { return groups_; }
    // The commands of the group, each with its id as the item's user data.
    QListWidget *commandList() const { return commands_; }
    // The toolbar the page changes, and its buttons in order (id 0 for a
    // separator).
    QComboBox *toolBarChoice() const { return toolBar_; }
    QListWidget *buttonList() const { return buttons_; }
    QPushButton *addButton() const { return add_; }
    QPushButton *removeButton() const { return remove_; }

    void showCommandsPage();
    // The chosen command after the chosen button (or last); the chosen
    // button off its toolbar.
    void addChosenCommand();
    void removeChosenButton();

private:
    void showGroup(int row);
    void showButtons();
    void updateButtons();
    int chosenToolBar() const;

    ZIDEFrameWnd &frame_;
    QListWidget *toolBars_ = nullptr;
    QListWidget *groups_ = nullptr;
    QListWidget *commands_ = nullptr;
    QComboBox *toolBar_ = nullptr;
    QListWidget *buttons_ = nullptr;
    QPushButton *add_ = nullptr;
    QPushButton *remove_ = nullptr;
    QTabWidget *pages_ = nullptr;
};

}  // namespace plover51
