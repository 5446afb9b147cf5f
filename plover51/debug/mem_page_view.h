#pragma once
// One page of target memory in the memory bar: sixteen rows of sixteen
// bytes, a copy of the page that the user edits, and Download to send the
// copy to the target. The page stays referenced in its cache while the
// window exists.

#include "plover51/debug/debug_tree_ctrl.h"
#include "plover51/debug/mem_page_cache.h"

namespace plover51 {

class ZMemPageView : public ZDebugTreeCtrl {
    Q_OBJECT
public:
    // Columns: the row address, bytes 0-7, an empty separator, bytes 8-F.
    static constexpr int AddressColumn = 0;
    static constexpr int SeparatorColumn = 9;
    static constexpr int ColumnCount = 18;

    ZMemPageView(MemPageCaches &caches, int space, int page, QWidget *parent = nullptr);
    ~ZMemPageView() override;

    int space() const { return space_; }
    int page() const { return page_; }
    const PageBytes &copy() const { return copy_; }
    bool isCopyLoaded() const { return copyLoaded_; }
    // The byte a cell shows, or -1 for the address and separator columns.
    static int byteOfCell(int row, int column);

    // Room for the whole grid: every column and the sixteen rows.
    QSize sizeHint() const override;

    void Rebuild() override;
    void EditSelected() override;
    void MarkStale() override;
    void Load() override;
    void ShowValues(int fromRow) override;
    void Download() override;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    std::uint16_t baseAddress() const { return static_cast<std::uint16_t>(page_ * MemPageSize); }
    void onCellEdited(QTreeWidgetItem *item, int column);

    MemPageCaches &caches_;
    int space_;
    int page_;
    PageBytes copy_{};
    bool copyLoaded_ = false;
    bool showing_ = false;
};

// Hexadecimal text of a value below 256 (blanks around it allowed).
std::optional<std::uint8_t> ParseHexByte(const std::string &text);

}  // namespace plover51
