#pragma once
// The SFR list: the chip's registers and bits from the SFR definition
// file, in the application's SFR list. A value is typed in hexadecimal,
// in the input box of a double-click or in place in the value column, and
// goes to the target at once.

#include "plover51/debug/value_list_tree.h"

namespace plover51 {

class ZSfrTree : public ZValueListTree {
    Q_OBJECT
public:
    explicit ZSfrTree(QWidget *parent = nullptr);

    std::vector<MEMVAL *> Entries() const override;
    void EditSelected() override;

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    void onCellEdited(QTreeWidgetItem *item, int column);
};

}  // namespace plover51
