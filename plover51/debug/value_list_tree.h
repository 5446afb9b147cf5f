#pragma once
// A list of watched values as a tree window: the SFR list and the watch
// list. Columns "Name", "Address" (when shown), "Value" and "Previous Value"
// (when shown); each row one entry of the list, in list order; a mark on the
// rows whose value changed at the last refresh.

#include "plover51/debug/debug_tree_ctrl.h"
#include "plover51/debug/memval.h"
#include "plover51/debug/value_edit.h"

#include <vector>

namespace plover51 {

// True in DEBUG mode while the target waits (at its entry, paused, after a
// Break, or while a stop is handled): its memory can be read.
bool TargetCanBeRead();

class ZValueListTree : public ZDebugTreeCtrl {
    Q_OBJECT
public:
    static constexpr int NameColumn = 0;

    // Both lists are named "SFR" and share their options.
    ZValueListTree(int normalBitmap, int stateBitmap, QWidget *parent = nullptr);

    // The list's entries in row order.
    virtual std::vector<MEMVAL *> Entries() const = 0;
    // The entry of a row, or null.
    MEMVAL *EntryAt(int row) const;

    // -1 when the column is not shown.
    int addressColumn() const;
    int valueColumn() const;
    int previousColumn() const;

    // Room for every column and a few rows.
    QSize sizeHint() const override;

    void SetupColumns();
    // Every column but the first goes, the columns are set up again and
    // the rows rebuilt.
    void ResetColumns();

    // One row per entry with its name, address and hexadecimal values; the
    // main window is asked to show the visible list's values.
    void Rebuild() override;
    void MarkStale() override;
    void Load() override;
    void Download() override;
    // While the target can be read (DEBUG mode, not running), an entry not
    // read since the target last ran is read first: a row never shows a
    // value the chip did not hold.
    void ShowValues(int fromRow) override;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // Asks for the entry's new value in the input box and stores it: false
    // when nothing was taken (cancelled, no number, refused by its limit).
    bool askValue(MEMVAL &entry, ValueList list);
    // The text read as the list reads it, within the entry's limits.
    bool storeValue(MEMVAL &entry, const std::string &text, ValueList list);
    // Write back, then read again and show.
    void writeAndShow(MEMVAL &entry);
    // Sets a row's text without taking it for an in-place edit.
    void setCellText(int row, int column, const QString &text);
    bool showing_ = false;
};

}  // namespace plover51
