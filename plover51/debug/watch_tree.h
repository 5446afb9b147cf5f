#pragma once
// The watch list: the user's watches of the active executable project, or
// of debugging without one. Added, changed and deleted through the Watch
// dialog and the context menu; a bit flips on a double-click, a byte or
// word takes a typed value.

#include "plover51/debug/value_list_tree.h"

namespace plover51 {

class CWatchDlg;

class ZWatchTree : public ZValueListTree {
    Q_OBJECT
public:
    // New watches reference their pages in these caches.
    explicit ZWatchTree(MemoryPages *pages, QWidget *parent = nullptr);

    std::vector<MEMVAL *> Entries() const override;
    void EditSelected() override;
    bool OnCommand(int id) override;
    void AddContextMenuItems(QMenu &menu, const QPoint &point) override;

    // Add Watch: after the selected watch, or at the end.
    void OnAddWatch();
    // Delete Watch: the selected one, when the user says Yes.
    void OnDeleteWatch();

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // A watch where the dialog placed it: no register, no bit address.
    std::unique_ptr<MEMVAL> newWatch(const CWatchDlg &dialog) const;
    // The Watch dialog on the entry; the entry after OK (made anew when its
    // place changed), null after Cancel.
    MEMVAL *editWatch(MEMVAL &entry);
    bool askDelete(MEMVAL &entry);
    void onCellEdited(QTreeWidgetItem *item, int column);

    MemoryPages *pages_;
};

}  // namespace plover51
