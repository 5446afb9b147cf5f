/*
 * Shows the watches and lets the user add, change, rename and delete them. Commands, keys and the
 * context menu lead to the same add and delete methods, and a double-click leads to EditSelected.
 * A new record is built as a unique_ptr and moved into the shared watch list, while the tree works
 * with plain pointers that must not be used after RemoveWatch. Adding, replacing or removing a
 * record is followed by ResetColumns so that rows and entries match again.
 */
#include "plover51/debug/watch_tree.h"

#include "plover51/debug/debug_commands.h"
#include "plover51/debug/watch_dialog.h"
#include "plover51/shell/accessors.h"
#include "plover51/shell/message_boxes.h"

#include <QKeyEvent>
#include <QMenu>

#include <algorithm>

namespace plover51 {

ZWatchTree::ZWatchTree(MemoryPages *pages, QWidget *parent) : ZValueListTree(544, 545, parent), pages_(pages)
{
    connect(this, &QTreeWidget::itemChanged, this, &ZWatchTree::onCellEdited);
}

std::vector<MEMVAL *> ZWatchTree::Entries() const
{
    std::vector<MEMVAL *> entries;
    std::size_t position = 0;
    for (MEMVAL *v = GetFirstWatch(position); v != nullptr; v = GetNextWatch(position))
        entries.push_back(v);
    return entries;
}

std::unique_ptr<MEMVAL> ZWatchTree::newWatch(const CWatchDlg &dialog) const
{
    return std::make_unique<MEMVAL>(pages_, dialog.space, dialog.name, static_cast<std::uint16_t>(dialog.address),
                                    std::string(), dialog.bitNumber, 0, dialog.twoBytes ? 1 : 0);
}

MEMVAL *ZWatchTree::editWatch(MEMVAL &entry)
{
    CWatchDlg dialog(this);
    dialog.name = entry.name();
    dialog.address = entry.address();
    dialog.bitNumber = entry.bitNumber();
    // A bit that has a bit address is shown by it, without a dot; anything else by its byte
    // address, with the bit number if there is one.
    dialog.addressText = entry.bitAddress() != 0 && entry.IsBit()
        ? CWatchDlg::AddressTextOf(entry.bitAddress(), -1)
        : CWatchDlg::AddressTextOf(entry.address(), entry.bitNumber());
    dialog.space = entry.space();
    dialog.twoBytes = entry.IsWord();
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    MEMVAL *result = &entry;
    // With the place unchanged only the name is set, so the record stays the same one.
    if (dialog.space == entry.space() && dialog.address == entry.address() && dialog.bitNumber == entry.bitNumber() &&
        dialog.twoBytes == entry.IsWord()) {
        entry.SetName(dialog.name);
    } else {
        // Another place: a record of its own, referencing its own page.
        std::unique_ptr<MEMVAL> replacement = newWatch(dialog);
        // Taken before the move empties the pointer. The old record is the anchor for the
        // insertion, so it is removed afterwards and the new one ends up in its row; entry must
        // not be used after that.
        result = replacement.get();
        InsertWatchAfter(std::move(replacement), &entry);
        RemoveWatch(&entry);
    }
    ResetColumns();
    return result;
}

void ZWatchTree::EditSelected()
{
    MEMVAL *entry = EntryAt(editRow_);
    if (entry == nullptr)
        return;
    // OK in the dialog goes on to the value for a byte or word. editRow_ still fits, since a
    // replacement takes the old row.
    if (editColumn_ == NameColumn) {
        entry = editWatch(*entry);
        // A dialog closed with OK is an edit of its own: a bit keeps its value.
        if (entry == nullptr || entry->IsBit())
            return;
    }
    if (entry->IsBit()) {
        // A bit has two values, so it is flipped without asking.
        entry->SetBit(entry->BitValue() == 0);
        writeAndShow(*entry);
    } else if (askValue(*entry, ValueList::Watch)) {
        writeAndShow(*entry);
    }
}

void ZWatchTree::OnAddWatch()
{
    CWatchDlg dialog(this);
    dialog.space = XDataSpace;
    dialog.address = 0;
    dialog.addressText = CWatchDlg::AddressTextOf(0, -1);
    dialog.bitNumber = -1;
    dialog.twoBytes = false;
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::unique_ptr<MEMVAL> watch = newWatch(dialog);
    // With a current row the new watch goes in after that row's entry; otherwise AddWatch takes
    // it.
    if (MEMVAL *selected = EntryAt(currentIndex().isValid() ? currentIndex().row() : -1))
        InsertWatchAfter(std::move(watch), selected);
    else
        AddWatch(std::move(watch));
    ResetColumns();
}

// True means the record is gone and entry must not be used any more.
bool ZWatchTree::askDelete(MEMVAL &entry)
{
    if (FormatMessageBox(MB_YESNO | MB_ICONQUESTION, "Would you like to delete \"%s\" ?", entry.name().c_str()) !=
        platform::Answer::Yes)
        return false;
    // The row goes with the columns reset; the record with its removal.
    RemoveWatch(&entry);
    ResetColumns();
    return true;
}

void ZWatchTree::OnDeleteWatch()
{
    if (MEMVAL *entry = EntryAt(currentIndex().isValid() ? currentIndex().row() : -1))
        askDelete(*entry);
}

bool ZWatchTree::OnCommand(int id)
{
    switch (id) {
    case cmd::AddWatch: OnAddWatch(); return true;
    case cmd::DeleteWatch: OnDeleteWatch(); return true;
    default: return ZValueListTree::OnCommand(id);
    }
}

void ZWatchTree::AddContextMenuItems(QMenu &menu, const QPoint &point)
{
    // id is copied into the lambda, as the pair it names is gone when the action is triggered.
    for (const auto &[id, text] : {std::pair{cmd::AddWatch, "Add Watch"}, std::pair{cmd::DeleteWatch, "Delete Watch"}})
        connect(menu.addAction(QString::fromLatin1(text)), &QAction::triggered, this,
                [this, id = id] { OnCommand(id); });
    ZValueListTree::AddContextMenuItems(menu, point);
}

bool ZWatchTree::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Only names are edited in place here; values go through EditSelected.
    if (index.column() != NameColumn || EntryAt(index.row()) == nullptr)
        return false;
    return ZValueListTree::edit(index, trigger, event);
}

void ZWatchTree::keyPressEvent(QKeyEvent *event)
{
    // With a cell editor open, Insert and Delete must not add or remove watches, so they go to the
    // base class.
    if (state() != EditingState && event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_Insert) {
            OnAddWatch();
            return;
        }
        if (event->key() == Qt::Key_Delete) {
            OnDeleteWatch();
            return;
        }
    }
    ZValueListTree::keyPressEvent(event);
}

void ZWatchTree::onCellEdited(QTreeWidgetItem *item, int column)
{
    if (showing_ || column != NameColumn)
        return;
    MEMVAL *entry = EntryAt(indexOfTopLevelItem(item));
    if (entry == nullptr)
        return;
    const std::string text = item->text(column).toStdString();
    if (!text.empty()) {
        entry->SetName(text);
        return;
    }
    // An empty name asks to delete the watch, once the edit has ended; kept,
    // it keeps its name.
    QMetaObject::invokeMethod(
        this,
        [this, entry] {
            // The list may have changed before this runs, so the pointer is looked up before it is
            // used, and the row is taken from where it is found. If the user declines, the old
            // name goes back into the cell.
            const std::vector<MEMVAL *> entries = Entries();
            const auto at = std::find(entries.begin(), entries.end(), entry);
            if (at != entries.end() && !askDelete(*entry))
                setCellText(static_cast<int>(at - entries.begin()), NameColumn, QString::fromStdString(entry->name()));
        },
        Qt::QueuedConnection);
}

}  // namespace plover51
