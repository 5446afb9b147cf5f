#pragma once
// Customize Toolbars: which of the frame's toolbars show, and the commands
// of each button group and of the menus.

#include <QDialog>

class QListWidget;

namespace plover51 {

class ZIDEFrameWnd;

class ZCustomizeDlg : public QDialog {
    Q_OBJECT
public:
    explicit ZCustomizeDlg(ZIDEFrameWnd &frame, QWidget *parent = nullptr);

    QListWidget *toolBarList() const { return toolBars_; }
    // The groups in order: "Project", "File", "Edit", "Debug", "View", "Menu".
    QListWidget *groupList() const { return groups_; }
    QListWidget *commandList() const { return commands_; }

private:
    void showGroup(int row);

    ZIDEFrameWnd &frame_;
    QListWidget *toolBars_ = nullptr;
    QListWidget *groups_ = nullptr;
    QListWidget *commands_ = nullptr;
};

}  // namespace plover51
