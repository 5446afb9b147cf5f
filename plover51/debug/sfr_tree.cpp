/*
 * Fills the value list's rows with the SFR entries and takes their edits by two paths. A
 * double-click leads to EditSelected and the input box, an in-place edit to onCellEdited through
 * itemChanged. Both write to the target only when storeValue took the text.
 */
#include "plover51/debug/sfr_tree.h"

#include "plover51/shell/accessors.h"

namespace plover51 {

ZSfrTree::ZSfrTree(QWidget *parent) : ZValueListTree(542, 543, parent)
{
    connect(this, &QTreeWidget::itemChanged, this, &ZSfrTree::onCellEdited);
}

std::vector<MEMVAL *> ZSfrTree::Entries() const
{
    std::vector<MEMVAL *> entries;
    std::size_t position = 0;
    for (MEMVAL *v = GetFirstSfr(position); v != nullptr; v = GetNextSfr(position))
        entries.push_back(v);
    return entries;
}

void ZSfrTree::EditSelected()
{
    if (MEMVAL *entry = EntryAt(editRow_); entry != nullptr && askValue(*entry, ValueList::Sfr))
        writeAndShow(*entry);
}

bool ZSfrTree::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (index.column() != valueColumn() || EntryAt(index.row()) == nullptr)
        return false;
    return ZValueListTree::edit(index, trigger, event);
}

void ZSfrTree::onCellEdited(QTreeWidgetItem *item, int column)
{
    // The tree emits itemChanged for its own setText calls too; showing_ keeps those from being
    // stored as typed values.
    if (showing_ || column != valueColumn())
        return;
    const int row = indexOfTopLevelItem(item);
    MEMVAL *entry = EntryAt(row);
    if (entry == nullptr)
        return;
    // A refused text is still in the cell, so ShowValues puts the entry's own value back.
    if (storeValue(*entry, item->text(column).toStdString(), ValueList::Sfr))
        writeAndShow(*entry);
    else
        ShowValues(row);
}

}  // namespace plover51
