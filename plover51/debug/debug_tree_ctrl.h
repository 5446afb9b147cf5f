#pragma once
// The multi-column tree window that the memory pages, the SFR list and the
// watch list share: its messages (refresh, edit, show), its commands
// (upload, download, change value, refresh, hexadecimal) and their context
// menu items, and its options kept per window name in the profile section
// "Watches\<name>". The windows fill in the overridable steps.

#include "platform/messages.h"

#include <QPoint>
#include <QTreeWidget>

#include <cstdint>
#include <set>

class QMenu;

namespace plover51 {

class ZDebugTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    // The bitmaps of the normal and state image lists (-1 none).
    ZDebugTreeCtrl(const QString &name, int normalBitmap, int stateBitmap, QWidget *parent = nullptr);
    ~ZDebugTreeCtrl() override;

    const QString &windowName() const { return name_; }
    int normalBitmap() const { return normalBitmap_; }
    int stateBitmap() const { return stateBitmap_; }
    platform::WindowHandle handle() const { return handle_; }

    // "Hex", "Show Addresses", "Show Previous Value" of this window name;
    // on unless switched off.
    bool option(int command) const;
    void toggleOption(int command);

    // The steps the windows fill in, in their order.
    virtual void Rebuild() {}
    virtual void EditSelected() {}
    virtual void Hook() {}
    virtual void MarkStale() {}
    virtual void Load() {}
    virtual void ShowValues(int fromRow) { (void)fromRow; }
    virtual void Upload();
    virtual void Download() {}
    // A double-click where the context menu was opened.
    virtual void ChangeValue();

    // The tree's own commands; false for any other.
    virtual bool OnCommand(int id);
    // The tree's items at the top of a context menu opened at point (in the
    // tree's coordinates); the chosen one comes back to OnCommand.
    virtual void AddContextMenuItems(QMenu &menu, const QPoint &point);

signals:
    // A command chosen from the tree's items, for the owner to pass on
    // (those the tree does not handle itself).
    void commandChosen(int id);

protected:
    std::intptr_t onMessage(const platform::Message &message);
    // True when a refresh message must wait for the board call in progress.
    bool waitForBoardCall(unsigned id);
    QPoint menuPoint_;
    int editRow_ = -1;
    int editColumn_ = -1;

private:
    QString name_;
    int normalBitmap_;
    int stateBitmap_;
    platform::WindowHandle handle_ = platform::NoWindow;
    // The refresh messages waiting for a board call to end.
    std::set<unsigned> waiting_;
};

}  // namespace plover51
